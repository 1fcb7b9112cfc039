// corvala-tool results: what the students did, for an administrator's records or a learning
// record store.
#include "command.h"
#include "command_line.h"
#include "course/course_installation.h"
#include "output_buffer.h"
#include "results/lrs_client.h"
#include "results/results_csv.h"
#include "results/sent_journal.h"
#include "results/session_history.h"
#include "results/statement_sender.h"
#include "results/xapi_identity.h"
#include "results/xapi_statements.h"

#include "datastore/pg_database.h"
#include "platform/table_locks.h"
#include "xbase/xbase.h"

#include <QCoreApplication>
#include <QTemporaryFile>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace corvala::tool {

namespace {

// Each entry gives the option, the form of its value and its help text; the defaults named here
// for --batch, --timeout and --retries are the fallbacks ReadStoreAccess uses.
constexpr OptionSpec ResultsOptions[] = {
    {"--format", "csv|xapi", "export: CSV with a header line (the default), or a JSON array of xAPI statements"},
    {"--since", "YYYY-MM-DD", "only the sessions begun on or after that day"},
    {"--base-iri", "IRI", "the IRI the xAPI statements' accounts and activities lie below, instead of the "
                          "installation's own (XapiBaseIri or InstallationId in install.ini's [Results])"},
    {"--lrs", "URL", "send: the learning-record store's xAPI endpoint (its statements resource is URL/statements)"},
    {"--user", "NAME[:PASSWORD]", "send: HTTP Basic authentication; without the password it is read from "
                                  "CORVALA_LRS_PASSWORD"},
    {"--token", "TOKEN", "send: a bearer token instead (or CORVALA_LRS_TOKEN)"},
    {"--batch", "N", "send: statements per request, 1 to 1000 (200)"},
    {"--timeout", "SECONDS", "send: how long to wait for the store's answer to a request (60)"},
    {"--retries", "N", "send: tries after the first of a request the store failed or did not answer, 0 to 10 (4)"},
};

constexpr CommandSyntax ResultsSyntax{
    "results",
    "usage: corvala-tool results export INSTALLDIR [--format csv|xapi] [--since YYYY-MM-DD] [--base-iri IRI]\n"
    "       corvala-tool results send INSTALLDIR --lrs URL [--user NAME[:PASSWORD] | --token TOKEN]\n"
    "                                [--since YYYY-MM-DD] [--base-iri IRI] [--batch N] [--timeout SECONDS]\n"
    "                                [--retries N]\n",
    "export writes on stdout what the students of the installation did: a line (CSV) or statement\n"
    "(xAPI) per finished, bookmarked or abandoned test attempt and per visit to a course's movie pages\n"
    "(xAPI: once the visit has ended).\n"
    "send sends the xAPI statements to a learning-record store, leaving out those it accepted before:\n"
    "they are listed in the data folder, in a file per store (xapi-sent-*.txt).\n",
    ResultsOptions};

enum class ResultsFormat { Csv, Xapi };

// Every failure after the command line has been accepted ends here: one line on stderr and exit
// status 1.
int fail(const char* action, const std::string& message)
{
    std::fprintf(stderr, "corvala-tool results %s: %s\n", action, message.c_str());
    return 1;
}

// The installation's history from the store it keeps its students' data in.
xbase::Result<SessionHistory> OpenHistory(const course::CourseInstallation& installation, bool withNames)
{
    // With no data server the history is read from the files in dataDir; otherwise it comes from a
    // database connection, and a failed connection returns its status.
    if (installation.dataServer.empty())
        return SessionHistory::open(installation.dataDir, withNames);
    auto server = PgDatabase::Connect(installation.dataServer);
    if (!server)
        return server.status();
    return SessionHistory::open(installation.dataDir, std::move(*server));
}

// What both actions are told: the installation, the first day, the xAPI base IRI.
struct ResultsRequest {
    course::CourseInstallation installation;
    std::optional<std::chrono::year_month_day> since;
    std::string baseIri;
};

// Reads the history in one pass that sees one state of the tables: the player's batch of writes
// ends first. On a server every change is a statement of its own, which the pass sees whole or not
// at all. The visitor answers false to stop.
xbase::Result<HistorySkipped> ReadHistory(const ResultsRequest& request,
                                          const std::function<bool(const SessionRecord&)>& visit)
{
    // The lock on TestSess.dbf is taken only for file tables, and it is held until this function
    // returns, which covers the whole read.
    std::optional<TableReadLock> readLock;
    if (request.installation.dataServer.empty())
        readLock.emplace(request.installation.dataDir / "TestSess.dbf");
    // Only the xAPI statements name the students.
    auto history = OpenHistory(request.installation, !request.baseIri.empty());
    if (!history)
        return history.status();
    // The visitor is called once per session, and only for sessions begun on or after since when
    // that is given.
    return history->read(request.since, visit);
}

void TellSkipped(const char* action, const HistorySkipped& skipped)
{
    // Nothing is printed when no session was skipped.
    if (skipped.orphaned + skipped.unknownKind > 0)
        std::fprintf(stderr,
                     "corvala-tool results %s: left out %lld sessions of users or assignments no longer "
                     "there and %lld of an unknown kind\n",
                     action, static_cast<long long>(skipped.orphaned), static_cast<long long>(skipped.unknownKind));
}

int exportResults(const ResultsRequest& request, ResultsFormat format)
{
    // OutputBuffer gathers the text and writes it when full. written turns false at the first
    // failed write, and the visitor then returns false, which stops the read.
    OutputBuffer output(stdout);
    XapiStatements statements(request.baseIri);
    bool written = true;
    std::int64_t sessions = 0;
    // CSV starts with its header and xAPI with "["; the closing "]" is added only after a complete
    // read.
    if (format == ResultsFormat::Csv)
        AppendResultsCsvHeader(output.text());
    else
        statements.begin(output.text());
    const auto read = ReadHistory(request, [&](const SessionRecord& session) {
        if (format == ResultsFormat::Csv)
            AppendResultsCsvRow(output.text(), session);
        else
            statements.append(output.text(), session);
        // sessions counts every session visited, including open visits that append leaves out; it
        // only decides whether a partial output is flushed.
        ++sessions;
        written = output.writeWhenFull();
        return written;
    });
    if (!read) {
        // What was written stays a readable prefix; a table refused before the first session
        // leaves no output at all.
        if (sessions > 0)
            output.flush();
        return fail("export", read.status().message());
    }
    if (format == ResultsFormat::Xapi)
        statements.end(output.text());
    // A write failure during the read or at the final flush gives status 1 even when the read
    // succeeded; skipped sessions are reported only on full success.
    if (!written || !output.flush())
        return fail("export", "the results could not be written");
    TellSkipped("export", *read);
    return 0;
}

// How to reach the store, from the command line and the environment.
struct StoreAccess {
    LrsConnection connection;
    SendPolicy policy;
};

std::optional<int> IntegerIn(const std::string& text, int low, int high)
{
    int value = 0;
    // std::from_chars accepts no leading '+' or space, and the end check rejects trailing text. So
    // "12x" and " 5" give nullopt, as does a value outside low to high inclusive, such as "0" for
    // --batch.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::string Environment(const char* name)
{
    // An unset variable counts as empty.
    const char* value = std::getenv(name);
    return value ? value : "";
}

xbase::Result<StoreAccess> ReadStoreAccess(const CommandLine& line)
{
    const auto refuse = [](std::string reason) { return xbase::Status(xbase::e4value, std::move(reason)); };
    const auto endpoint = line.value("--lrs");
    if (!endpoint)
        return refuse("send needs the store's endpoint: --lrs URL");
    // StatementsUrl turns the endpoint into its statements resource, or gives the reason the URL
    // is refused.
    auto url = StatementsUrl(*endpoint);
    if (!url)
        return url.status();
    StoreAccess access;
    access.connection.statementsUrl = *url;
    // The token comes from --token when given, else from CORVALA_LRS_TOKEN; it is used only when
    // --user is absent.
    const std::string token = line.value("--token").value_or(Environment("CORVALA_LRS_TOKEN"));
    if (const auto user = line.value("--user")) {
        // Only an explicit --token conflicts with --user; a token from the environment is simply
        // ignored when --user is given.
        if (line.has("--token"))
            return refuse("--user and --token cannot be given together");
        // The name ends at the first colon, so "u:p:q" gives name "u" and password "p:q". With no
        // colon, substr(0, npos) takes the whole value and the password comes from
        // CORVALA_LRS_PASSWORD.
        const auto colon = user->find(':');
        const std::string password = colon != std::string::npos ? user->substr(colon + 1) : Environment("CORVALA_LRS_PASSWORD");
        access.connection.authorization = BasicAuthorization(user->substr(0, colon), password);
    } else if (!token.empty()) {
        access.connection.authorization = "Bearer " + token;
    }
    const struct {
        const char* option;
        int low;
        int high;
        int fallback;
    } numbers[] = {{"--batch", 1, 1000, 200}, {"--timeout", 1, 3600, 60}, {"--retries", 0, 10, 4}};
    int values[3] = {};
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        const auto given = line.value(numbers[i].option);
        // An absent option takes its fallback, which is always in range, so the error below is
        // reached only for a given value and *given is then set.
        const auto value = given ? IntegerIn(*given, numbers[i].low, numbers[i].high) : numbers[i].fallback;
        if (!value)
            return refuse(std::string(numbers[i].option) + " takes a number from " + std::to_string(numbers[i].low) +
                          " to " + std::to_string(numbers[i].high) + ", not '" + *given + "'");
        values[i] = *value;
    }
    // values follows the order of numbers: batch, timeout, retries.
    access.policy.batchSize = static_cast<std::size_t>(values[0]);
    access.connection.timeout = std::chrono::seconds(values[1]);
    access.policy.retries = values[2];
    return access;
}

// The length of a UUID in text, as NameBasedIds writes it and lastId() returns it.
constexpr std::size_t IdLength = 36;

// The statements the store has not accepted yet, one a line in a file of their own: the tables
// are read at once, and the store is waited for without holding up the player's writes.
xbase::Result<std::unique_ptr<QTemporaryFile>> SpoolNewStatements(const ResultsRequest& request,
                                                                   const SentJournal& journal, std::int64_t& known)
{
    auto spool = std::make_unique<QTemporaryFile>();
    if (!spool->open())
        return xbase::Status(xbase::e4write, "no file for the statements to send: " + spool->errorString().toStdString());
    XapiStatements statements(request.baseIri);
    std::string statement;
    bool written = true;
    const auto read = ReadHistory(request, [&](const SessionRecord& session) {
        // Open visits are skipped without being counted as known.
        if (!XapiStatements::Stated(session))
            return true;
        statement.clear();
        statements.appendStatement(statement, session);
        // known counts the statements the journal already lists; they are neither spooled nor
        // sent.
        if (journal.contains(statements.lastId())) {
            ++known;
            return true;
        }
        // Each line: the statement's id, then the statement.
        statement.insert(0, statements.lastId());
        statement += '\n';
        written = spool->write(statement.data(), static_cast<qint64>(statement.size())) ==
                  static_cast<qint64>(statement.size());
        return written;
    });
    if (!read)
        return read.status();
    // The flush and the seek back to the start let sendResults read the lines from the beginning.
    if (!written || !spool->flush() || !spool->seek(0))
        return xbase::Status(xbase::e4write, spool->fileName().toStdString() + ": " + spool->errorString().toStdString());
    TellSkipped("send", *read);
    return spool;
}

int sendResults(const ResultsRequest& request, const StoreAccess& access)
{
    // The statements URL in text names the journal, so each store keeps its own list of accepted
    // ids.
    const std::string store = access.connection.statementsUrl.toString().toStdString();
    auto journal = SentJournal::open(request.installation.dataDir, store);
    if (!journal)
        return fail("send", journal.status().message());
    std::int64_t known = 0;
    auto spool = SpoolNewStatements(request, *journal, known);
    if (!spool)
        return fail("send", spool.status().message());

    // Qt's network needs an application object for its events.
    std::optional<QCoreApplication> application;
    int argc = 1;
    char name[] = "corvala-tool";
    char* argv[] = {name, nullptr};
    // An application object is created only when none exists yet.
    if (!QCoreApplication::instance())
        application.emplace(argc, argv);
    LrsClient client(access.connection);
    StatementSender sender(client, *journal, access.policy);
    xbase::Status sent;
    // Reading stops at the end of the file, where readLine returns an empty array, or at the first
    // failed status.
    for (QByteArray line; sent && !(line = (*spool)->readLine()).isEmpty();) {
        // Dropping one character removes the line's '\n'; the first IdLength characters are the id
        // and the rest is the statement.
        const std::string_view spooled(line.constData(), static_cast<std::size_t>(line.size() - 1));
        sent = sender.add(spooled.substr(0, IdLength), spooled.substr(IdLength));
    }
    // finish runs only when every add has succeeded.
    if (sent)
        sent = sender.finish();
    // The counts are printed on failure too, so the user sees how far the send got.
    std::fprintf(stderr, "corvala-tool results send: %lld statements accepted by %s, %lld accepted before left out\n",
                 static_cast<long long>(sender.accepted()), store.c_str(), static_cast<long long>(known));
    if (!sent)
        return fail("send", sent.message() + "\nwhat the store accepted is kept in " + journal->path().string() +
                                "; sending again goes on from there");
    return 0;
}

}  // namespace

int runResultsCommand(CommandArguments arguments)
{
    return RunCommandLine(ResultsSyntax, arguments, [](const CommandLine& line) {
        // The first operand must be export or send, and exactly two operands are allowed: the
        // action and INSTALLDIR.
        if (const auto problem = ActionProblem(line, {"export", "send"}))
            return RefuseCommandLine(ResultsSyntax, *problem);
        if (const auto problem = OperandCountProblem(line, 2))
            return RefuseCommandLine(ResultsSyntax, *problem);
        const bool sending = line.operands[0] == "send";
        const char* const action = sending ? "send" : "export";
        // Without --format, send defaults to xapi and export to csv; send then refuses anything
        // but xapi.
        const std::string format = line.value("--format").value_or(sending ? "xapi" : "csv");
        if (format != "csv" && format != "xapi")
            return RefuseCommandLine(ResultsSyntax, "--format takes csv or xapi, not '" + format + "'");
        if (sending && format != "xapi")
            return RefuseCommandLine(ResultsSyntax, "send sends xAPI statements; --format csv is for export");
        std::optional<StoreAccess> access;
        // The store options are checked before the installation is looked up, so mistakes in them
        // are refused as command-line errors.
        if (sending) {
            auto read = ReadStoreAccess(line);
            if (!read)
                return RefuseCommandLine(ResultsSyntax, read.status().message());
            access = std::move(*read);
        } else if (line.has("--lrs")) {
            return RefuseCommandLine(ResultsSyntax, "--lrs is for send");
        }
        ResultsRequest request;
        if (const auto day = line.value("--since")) {
            // A day that does not parse leaves since empty, which is then refused.
            request.since = ParseIsoDate(*day);
            if (!request.since)
                return fail(action, "--since takes a day as YYYY-MM-DD, not '" + *day + "'");
        }
        const course::CourseInstallationResult found = course::FindCourseInstallation(line.operands[1]);
        if (!found.installation)
            return fail(action, found.error);
        request.installation = *found.installation;
        // The base IRI is wanted by the xAPI statements only; a CSV export changes nothing.
        if (format == "xapi") {
            // --base-iri, when given, is used in place of the installation's own IRI.
            auto baseIri = XapiBaseIri(request.installation.root, line.value("--base-iri"));
            if (!baseIri)
                return fail(action, baseIri.status().message());
            request.baseIri = std::move(*baseIri);
        }
        if (sending)
            return sendResults(request, *access);
        return exportResults(request, format == "csv" ? ResultsFormat::Csv : ResultsFormat::Xapi);
    });
}

}  // namespace corvala::tool
