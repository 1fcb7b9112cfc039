// corvala-tool db: looks into the player's tables without the player.
#include "command.h"
#include "table_dump.h"

#include "platform/paths.h"
#include "platform/table_locks.h"
#include "store/table_schemas.h"
#include "xbase/table_scan.h"
#include "xbase/xbase.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvala::tool {

namespace {

using xbase::Data4;
using xbase::Field4;

constexpr const char* Usage = "usage: corvala-tool db info TABLE\n"
                              "       corvala-tool db dump TABLE [--format csv|json] [--deleted]\n";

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
    if (arguments.size() < 2) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const std::string_view action = arguments[0];
    const std::string path = arguments[1];
    ToolContext context;
    // The whole read sees one state of the table: a writer's batch (the player's, or the demo
    // writer's) ends before it starts, and the next waits until it is done.
    const TableReadLock readLock(paths::resolve(path));
    if (action == "info" && arguments.size() == 2)
        return info(context, path);
    if (action != "dump") {
        std::fputs(Usage, stderr);
        return 2;
    }
    DumpFormat format = DumpFormat::Csv;
    bool withDeleted = false;
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        if (option == "--deleted") {
            withDeleted = true;
        } else if (option == "--format" && i + 1 < arguments.size() &&
                   (std::strcmp(arguments[i + 1], "csv") == 0 || std::strcmp(arguments[i + 1], "json") == 0)) {
            format = std::strcmp(arguments[++i], "csv") == 0 ? DumpFormat::Csv : DumpFormat::Json;
        } else {
            std::fputs(Usage, stderr);
            return 2;
        }
    }
    return dump(context, path, format, withDeleted);
}

}  // namespace corvala::tool
