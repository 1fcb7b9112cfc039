// corvala-tool results: what the students did, for an administrator's records or a learning
// record store.
#include "command.h"
#include "command_line.h"
#include "course/course_installation.h"
#include "output_buffer.h"
#include "results/results_csv.h"
#include "results/session_history.h"
#include "results/xapi_statements.h"

#include "datastore/pg_database.h"
#include "platform/table_locks.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace corvala::tool {

namespace {

constexpr OptionSpec ResultsOptions[] = {
    {"--format", "csv|xapi", "CSV with a header line (the default), or a JSON array of xAPI statements"},
    {"--since", "YYYY-MM-DD", "only the sessions begun on or after that day"},
};

constexpr CommandSyntax ResultsSyntax{
    "results",
    "usage: corvala-tool results export INSTALLDIR [--format csv|xapi] [--since YYYY-MM-DD]\n",
    "Writes on stdout what the students of the installation did: a line (CSV) or statement (xAPI)\n"
    "per finished or bookmarked test attempt and per visit to a course's movie pages.\n",
    ResultsOptions};

enum class ResultsFormat { Csv, Xapi };

int fail(const std::string& message)
{
    std::fprintf(stderr, "corvala-tool results export: %s\n", message.c_str());
    return 1;
}

// The installation's history from the store it keeps its students' data in.
xbase::Result<SessionHistory> OpenHistory(const course::CourseInstallation& installation)
{
    if (installation.dataServer.empty())
        return SessionHistory::open(installation.dataDir);
    auto server = PgDatabase::Connect(installation.dataServer);
    if (!server)
        return server.status();
    return SessionHistory::open(installation.dataDir, std::move(*server));
}

int exportResults(const std::filesystem::path& folder, ResultsFormat format,
                  std::optional<std::chrono::year_month_day> since)
{
    const course::CourseInstallationResult found = course::FindCourseInstallation(folder);
    if (!found.installation)
        return fail(found.error);
    const course::CourseInstallation& installation = *found.installation;
    // The whole export sees one state of the tables: the player's batch of writes ends first. On
    // a server every change is a statement of its own, which the export sees whole or not at all.
    std::optional<TableReadLock> readLock;
    if (installation.dataServer.empty())
        readLock.emplace(installation.dataDir / "TestSess.dbf");
    auto history = OpenHistory(installation);
    if (!history)
        return fail(history.status().message());

    OutputBuffer output(stdout);
    XapiStatements statements(InstallationIri(std::filesystem::weakly_canonical(installation.root)));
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
    return RunCommandLine(ResultsSyntax, arguments, [](const CommandLine& line) {
        if (const auto problem = ActionProblem(line, {"export"}))
            return RefuseCommandLine(ResultsSyntax, *problem);
        if (const auto problem = OperandCountProblem(line, 2))
            return RefuseCommandLine(ResultsSyntax, *problem);
        const std::string format = line.value("--format").value_or("csv");
        if (format != "csv" && format != "xapi")
            return RefuseCommandLine(ResultsSyntax, "--format takes csv or xapi, not '" + format + "'");
        std::optional<std::chrono::year_month_day> since;
        if (const auto day = line.value("--since")) {
            since = ParseIsoDate(*day);
            if (!since)
                return fail("--since takes a day as YYYY-MM-DD, not '" + *day + "'");
        }
        return exportResults(line.operands[1], format == "csv" ? ResultsFormat::Csv : ResultsFormat::Xapi, since);
    });
}

}  // namespace corvala::tool
