// corvala-tool db: looks into the player's tables without the player.
#include "command.h"
#include "command_line.h"
#include "table_dump.h"

#include "platform/paths.h"
#include "platform/table_locks.h"
#include "store/table_schemas.h"
#include "xbase/table_scan.h"
#include "xbase/xbase.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvala::tool {

namespace {

using xbase::Data4;
using xbase::Field4;

constexpr OptionSpec DbOptions[] = {
    {"--format", "csv|json", "dump: the records as CSV (the default) or as a JSON array"},
    {"--deleted", "", "dump: deleted records too, marked in a _DELETED column"},
};

constexpr CommandSyntax DbSyntax{
    "db",
    "usage: corvala-tool db info TABLE\n"
    "       corvala-tool db dump TABLE [--format csv|json] [--deleted]\n",
    "info shows a table's fields, tags, record and deleted counts; dump writes its records on\n"
    "stdout, memo text as text and all other text in UTF-8, binary memos as hexadecimal digits.\n"
    "TABLE is a .dbf file; its name is matched without regard to case and .dbf may be left out.\n",
    DbOptions};

// The engine context of the tool: errors are collected to be printed on stderr.
struct ToolContext {
    xbase::Code4 code;
    std::string lastError;

    ToolContext()
    {
        code.errOpen(true);
        code.OnError = [this](int, const std::string& description) { lastError = description; };
    }
};

// Opens the table with the tags of the store table of its name, if it is one.
std::unique_ptr<Data4> openTable(ToolContext& context, const std::string& path)
{
    const auto* schema = FindTableSchema(std::filesystem::path(path).filename().string());
    auto table = Data4::open(context.code, path, schema ? schema->tags : std::vector<xbase::Tag4Info>{});
    if (!table) {
        std::fprintf(stderr, "corvala-tool db: %s\n", table.status().message().c_str());
        return nullptr;
    }
    return std::move(*table);
}

int info(ToolContext& context, const std::string& path)
{
    auto table = openTable(context, path);
    if (!table)
        return 1;
    std::uint32_t deleted = 0;
    for (int result = table->top(); result == xbase::r4success; result = table->skip(1))
        deleted += table->deleted() ? 1 : 0;
    std::printf("table: %s\nrecords: %u\ndeleted: %u\nfields:\n", table->path().string().c_str(), table->recCount(),
                deleted);
    for (std::size_t i = 0; i < table->numFields(); ++i) {
        const Field4& field = table->fieldAt(i);
        std::printf("  %-10s %c %3d %2d\n", field.name().c_str(), field.type(), field.len(), field.decimals());
    }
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
    return 1;
}

}  // namespace

int runDbCommand(CommandArguments arguments)
{
    return RunCommandLine(DbSyntax, arguments, [](const CommandLine& line) {
        if (const auto problem = ActionProblem(line, {"info", "dump"}))
            return RefuseCommandLine(DbSyntax, *problem);
        if (const auto problem = OperandCountProblem(line, 2))
            return RefuseCommandLine(DbSyntax, *problem);
        const std::string_view action = line.operands.front();
        if (action == "info" && !line.options.empty())
            return RefuseCommandLine(DbSyntax, "info takes no options");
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
        return dump(context, path, format == "csv" ? DumpFormat::Csv : DumpFormat::Json, line.has("--deleted"));
    });
}

}  // namespace corvala::tool
