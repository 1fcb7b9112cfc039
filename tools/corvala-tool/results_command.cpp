// corvala-tool results: what the students did, for an administrator's records or a learning
// record store.
#include "command.h"
#include "course/course_installation.h"
#include "output_buffer.h"
#include "results/results_csv.h"
#include "results/session_history.h"
#include "results/xapi_statements.h"

#include "platform/table_locks.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace corvala::tool {

namespace {

constexpr const char* Usage =
    "usage: corvala-tool results export INSTALLDIR [--format csv|xapi] [--since YYYY-MM-DD]\n";

enum class ResultsFormat { Csv, Xapi };

int fail(const std::string& message)
{
    std::fprintf(stderr, "corvala-tool results export: %s\n", message.c_str());
    return 1;
}

int exportResults(const std::filesystem::path& folder, ResultsFormat format,
                  std::optional<std::chrono::year_month_day> since)
{
    const course::CourseInstallationResult found = course::FindCourseInstallation(folder);
    if (!found.installation)
        return fail(found.error);
    const std::filesystem::path dataDir = found.installation->dataDir;
    // The whole export sees one state of the tables: the player's batch of writes ends first.
    const TableReadLock readLock(dataDir / "TestSess.dbf");
    auto history = SessionHistory::open(dataDir);
    if (!history)
        return fail(history.status().message());

    OutputBuffer output(stdout);
    XapiStatements statements(InstallationIri(std::filesystem::weakly_canonical(found.installation->root)));
    bool written = true;
    std::int64_t sessions = 0;
    if (format == ResultsFormat::Csv)
        AppendResultsCsvHeader(output.text());
    else
        statements.begin(output.text());
    const auto read = history->read(since, [&](const SessionRecord& session) {
        if (format == ResultsFormat::Csv)
            AppendResultsCsvRow(output.text(), session);
        else
            statements.append(output.text(), session);
        ++sessions;
        written = output.writeWhenFull();
        return written;
    });
    if (!read) {
        // What was written stays a readable prefix; a table refused before the first session
        // leaves no output at all.
        if (sessions > 0)
            output.flush();
        return fail(read.status().message());
    }
    if (format == ResultsFormat::Xapi)
        statements.end(output.text());
    if (!written || !output.flush())
        return fail("the results could not be written");
    if (const HistorySkipped& skipped = *read; skipped.orphaned + skipped.unknownKind > 0)
        std::fprintf(stderr,
                     "corvala-tool results export: left out %lld sessions of users or assignments no longer "
                     "there and %lld of an unknown kind\n",
                     static_cast<long long>(skipped.orphaned), static_cast<long long>(skipped.unknownKind));
    return 0;
}

}  // namespace

int runResultsCommand(CommandArguments arguments)
{
    if (arguments.size() < 2 || std::strcmp(arguments[0], "export") != 0) {
        std::fputs(Usage, stderr);
        return 2;
    }
    ResultsFormat format = ResultsFormat::Csv;
    std::optional<std::chrono::year_month_day> since;
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        const bool valued = i + 1 < arguments.size();
        if (option == "--format" && valued && std::strcmp(arguments[i + 1], "csv") == 0) {
            format = ResultsFormat::Csv;
        } else if (option == "--format" && valued && std::strcmp(arguments[i + 1], "xapi") == 0) {
            format = ResultsFormat::Xapi;
        } else if (option == "--since" && valued) {
            since = ParseIsoDate(arguments[i + 1]);
            if (!since)
                return fail(std::string("--since takes a day as YYYY-MM-DD, not '") + arguments[i + 1] + "'");
        } else {
            std::fputs(Usage, stderr);
            return 2;
        }
        ++i;
    }
    return exportResults(arguments[1], format, since);
}

}  // namespace corvala::tool
