// corvala-tool db: looks into the player's tables without the player, and moves an
// installation's students' data between its tables and a database server.
#include "command.h"
#include "command_line.h"
#include "course/course_builder.h"
#include "course/course_installation.h"
#include "table_dump.h"

#include "datastore/data_store.h"
#include "datastore/store_migration.h"
#include "platform/installation_lock.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/table_locks.h"
#include "store/table_schemas.h"
#include "xbase/table_scan.h"
#include "xbase/xbase.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvala::tool {

namespace {

using xbase::Data4;
using xbase::Field4;

// All three actions share one option table; which action may use which option is checked in
// runDbCommand and migrationProblem.
constexpr OptionSpec DbOptions[] = {
    {"--format", "csv|json", "dump: the records as CSV (the default) or as a JSON array"},
    {"--deleted", "", "dump: deleted records too, marked in a _DELETED column"},
    {"--to", "CONNECTION", "migrate: copy the installation's tables to the server and use it"},
    {"--from", "CONNECTION", "migrate: copy the server's data back into the tables and use them"},
};

constexpr CommandSyntax DbSyntax{
    "db",
    "usage: corvala-tool db info TABLE\n"
    "       corvala-tool db dump TABLE [--format csv|json] [--deleted]\n"
    "       corvala-tool db migrate INSTALLDIR --to|--from CONNECTION\n",
    "info shows a table's fields, tags, record and deleted counts; dump writes its records on\n"
    "stdout, memo text as text and all other text in UTF-8, binary memos as hexadecimal digits.\n"
    "TABLE is a .dbf file; its name is matched without regard to case and .dbf may be left out.\n"
    "migrate copies an installation's students' data (users, assignments, test sessions and\n"
    "bookmarks, every ID kept) to a PostgreSQL server (--to) or from it back into the\n"
    "installation's tables (--from), then sets the installation to use it. CONNECTION is a libpq\n"
    "connection string or postgresql:// URI without a password (keep that in ~/.pgpass). A target\n"
    "that holds exactly these rows is left as it is; one that holds other data is refused.\n",
    DbOptions};

// The engine context of the tool: errors are collected to be printed on stderr.
struct ToolContext {
    xbase::Code4 code;
    std::string lastError;

    ToolContext()
    {
        // The callback below replaces lastError with each new error, so lastError holds only the
        // latest one.
        code.errOpen(true);
        code.OnError = [this](int, const std::string& description) { lastError = description; };
    }
};

// Opens the table with the tags of the store table of its name, if it is one.
std::unique_ptr<Data4> openTable(ToolContext& context, const std::string& path)
{
    // The schema is looked up by file name only, so a player table copied to any folder still
    // opens with its tags. A table with a name that no schema has opens with no tags.
    const auto* schema = FindTableSchema(std::filesystem::path(path).filename().string());
    auto table = Data4::open(context.code, path, schema ? schema->tags : std::vector<xbase::Tag4Info>{});
    if (!table) {
        std::fprintf(stderr, "corvala-tool db: %s\n", table.status().message().c_str());
        return nullptr;
    }
    return std::move(*table);
}

// Prints a table's layout: its path, record count, deleted count, each field's name, type, width
// and decimals, and each tag's name, expression, filter and key count.
int info(ToolContext& context, const std::string& path)
{
    auto table = openTable(context, path);
    if (!table)
        return 1;
    std::uint32_t deleted = 0;
    // Deleted records are counted by visiting every record from the top; the loop ends at the
    // first result other than r4success.
    for (int result = table->top(); result == xbase::r4success; result = table->skip(1))
        deleted += table->deleted() ? 1 : 0;
    std::printf("table: %s\nrecords: %u\ndeleted: %u\nfields:\n", table->path().string().c_str(), table->recCount(),
                deleted);
    for (std::size_t i = 0; i < table->numFields(); ++i) {
        const Field4& field = table->fieldAt(i);
        std::printf("  %-10s %c %3d %2d\n", field.name().c_str(), field.type(), field.len(), field.decimals());
    }
    // A table opened without a schema has no tags, so no tags is how a table that is not the
    // player's shows here.
    std::printf("tags:%s\n", table->numTags() == 0 ? " none (not a table of the player)" : "");
    for (std::size_t i = 0; i < table->numTags(); ++i) {
        const xbase::Tag4& tag = table->tagAt(i);
        std::printf("  %-10s %-12s %-16s %zu keys\n", tag.name().c_str(), tag.expression().c_str(),
                    tag.filter().empty() ? "(no filter)" : tag.filter().c_str(), tag.size());
    }
    return 0;
}

int dump(ToolContext& context, const std::string& path, DumpFormat format, bool withDeleted)
{
    // dump reads through a TableScan instead of openTable, so it needs no schema or tags and takes
    // a table of any name.
    auto scan = xbase::TableScan::open(context.code, path);
    if (!scan) {
        std::fprintf(stderr, "corvala-tool db: %s\n", scan.status().message().c_str());
        return 1;
    }
    const DumpResult result = TableDump(*scan, format, withDeleted).writeTo(stdout);
    switch (result.outcome) {
    case DumpResult::Outcome::Written:
        return 0;
    case DumpResult::Outcome::RecordUnreadable:
        std::fprintf(stderr, "corvala-tool db: record %u: %s\n", result.record, result.error.c_str());
        return 1;
    case DumpResult::Outcome::OutputRefused:
        std::fprintf(stderr, "corvala-tool db: the records could not be written\n");
        return 1;
    }
    // Reached only for a value outside the three outcomes; it is also treated as a failure.
    return 1;
}

enum class Direction { ToServer, FromServer };

struct MigrationRequest {
    Direction direction;
    std::string connection;
};

// Why a migrate command line does not give one direction with its server; nothing when it does.
std::optional<std::string> migrationProblem(const CommandLine& line)
{
    // migrate refuses the dump options instead of ignoring them.
    if (line.has("--format") || line.has("--deleted"))
        return "--format and --deleted are options of dump";
    // Equal has() results mean both directions or neither was given, and either case is refused.
    if (line.has("--to") == line.has("--from"))
        return "migrate takes either --to CONNECTION or --from CONNECTION";
    return std::nullopt;
}

MigrationRequest requestOf(const CommandLine& line)
{
    if (const auto server = line.value("--to"))
        return {Direction::ToServer, *server};
    // After migrationProblem has passed, --from is always given when --to is not, so the empty
    // fallback is not reached in that case.
    return {Direction::FromServer, line.value("--from").value_or("")};
}

int migrationFailed(const std::string& message)
{
    std::fprintf(stderr, "corvala-tool db migrate: %s\n", message.c_str());
    return 1;
}

void printCounts(const MigrationOutcome& outcome)
{
    // One word covers all four counts: either the target already held these rows or all of them
    // were copied.
    const char* done = outcome.alreadyThere ? "already there" : "copied";
    const std::pair<const char*, std::size_t> counts[] = {{"users", outcome.counts.users},
                                                          {"assignments", outcome.counts.assignments},
                                                          {"sessions", outcome.counts.sessions},
                                                          {"bookmarks", outcome.counts.bookmarks}};
    for (const auto& [noun, count] : counts)
        std::printf("%s: %zu %s\n", noun, count, done);
}

// The checks come in this order: installation found, server setting agreeing, lock taken, server
// connected. Data is copied only after all of them pass, and the registry is written last.
int migrate(const std::string& folder, const MigrationRequest& request)
{
    const Direction direction = request.direction;
    const std::string& connection = request.connection;
    const course::CourseInstallationResult found = course::FindCourseInstallation(folder);
    if (!found.installation)
        return migrationFailed(found.error);
    const course::CourseInstallation& installation = *found.installation;
    // The data of an installation set to another server lies there, not in the tables.
    if (!installation.dataServer.empty() && installation.dataServer != connection)
        return migrationFailed("the installation in " + installation.root.string() +
                               " keeps its students' data on the data server \"" + installation.dataServer + "\"; " +
                               (direction == Direction::ToServer ? "move it back with --from first"
                                                                 : "only that server's data can be moved back"));
    // The lock is held from here until migrate returns, through the copy and the registry write.
    const InstallationLock lock(installation.dataDir.string());
    if (const std::string problem = course::InstallationLockProblem(lock, installation.root); !problem.empty())
        return migrationFailed(problem);
    auto server = PgDatabase::Connect(connection);
    if (!server)
        return migrationFailed(server.status().message());

    ToolContext context;
    const DataFolderFiles files{installation.dataDir, installation.root / "NSTInf.ini"};
    // The direction picks which side is read and which is written. The same context, files and
    // server are passed either way.
    const auto outcome = direction == Direction::ToServer ? CopyTablesToServer(context.code, files, **server)
                                                          : CopyServerToTables(**server, context.code, files);
    if (!outcome)
        return migrationFailed(outcome.status().message());
    printCounts(*outcome);

    // An empty setting after copying back makes the installation use its tables again.
    const std::string setting = direction == Direction::ToServer ? connection : std::string();
    auto key = Registry(installation.registryFile.string()).openKey(installation.registryKey);
    // Here the copy has already succeeded and only the setting failed. The message says so, so
    // that the data is not taken as lost.
    if (!key || !key->writeString(DataServerSetting, setting))
        return migrationFailed("the data was copied, but the setting " + std::string(DataServerSetting) +
                               " could not be written into the key " + installation.registryKey + " of " +
                               installation.registryFile.string());
    if (direction == Direction::ToServer)
        std::printf("the installation now uses the data server %s\n", (*server)->serverName().c_str());
    else
        std::printf("the installation now uses the tables in %s\n", course::FolderText(installation.dataDir).c_str());
    return 0;
}

}  // namespace

int runDbCommand(CommandArguments arguments)
{
    return RunCommandLine(DbSyntax, arguments, [](const CommandLine& line) {
        if (const auto problem = ActionProblem(line, {"info", "dump", "migrate"}))
            return RefuseCommandLine(DbSyntax, *problem);
        // Every action takes exactly two operands: the action and either a table or an
        // installation folder.
        if (const auto problem = OperandCountProblem(line, 2))
            return RefuseCommandLine(DbSyntax, *problem);
        const std::string_view action = line.operands.front();
        if (action == "migrate") {
            if (const auto problem = migrationProblem(line))
                return RefuseCommandLine(DbSyntax, *problem);
            return migrate(line.operands[1], requestOf(line));
        }
        // --to and --from are refused outside migrate instead of being ignored.
        if (line.has("--to") || line.has("--from"))
            return RefuseCommandLine(DbSyntax, "--to and --from are options of migrate");
        if (action == "info" && !line.options.empty())
            return RefuseCommandLine(DbSyntax, "info takes no options");
        // By this point info has no options left, so for info the format is always csv and is
        // unused. For dump, a missing --format means CSV.
        const std::string format = line.value("--format").value_or("csv");
        if (format != "csv" && format != "json")
            return RefuseCommandLine(DbSyntax, "--format takes csv or json, not '" + format + "'");
        const std::string& path = line.operands[1];
        ToolContext context;
        // The whole read sees one state of the table: a writer's batch (the player's, or the demo
        // writer's) ends before it starts, and the next waits until it is done.
        const TableReadLock readLock(paths::resolve(path));
        if (action == "info")
            return info(context, path);
        // --deleted is taken only as present or absent; it carries no value.
        return dump(context, path, format == "csv" ? DumpFormat::Csv : DumpFormat::Json, line.has("--deleted"));
    });
}

}  // namespace corvala::tool
