// corvala-tool db: looks into the player's tables without the player.
#include "command.h"

#include "platform/paths.h"
#include "platform/table_locks.h"
#include "store/table_schemas.h"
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

enum class DumpFormat { Csv, Json };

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

std::string hex(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const char byte : bytes) {
        text += digits[static_cast<unsigned char>(byte) >> 4];
        text += digits[static_cast<unsigned char>(byte) & 0x0F];
    }
    return text;
}

std::string trimmedRight(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// One value as text: memos as text or, when stored as binary, as hexadecimal digits. A memo
// that cannot be read leaves its reason in the context.
std::string valueText(const Field4& field, ToolContext& context)
{
    if (field.type() == 'M') {
        const bool binary = field.memoKind() == xbase::MemoKind::Binary;
        const auto memo = binary ? field.memoBytes() : field.memoStr();
        if (!memo) {
            context.lastError = memo.status().message();
            return {};
        }
        return binary ? hex(*memo) : *memo;
    }
    std::string text = trimmedRight(field.str());
    if (field.type() == 'N' || field.type() == 'F')
        text.erase(0, text.find_first_not_of(' '));
    return text;
}

std::string csvQuoted(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string jsonValue(const Field4& field, ToolContext& context)
{
    const std::string text = valueText(field, context);
    if (field.type() == 'N' || field.type() == 'F')
        return text.empty() || text.find('*') != std::string::npos ? "null" : text;
    if (field.type() == 'L')
        return text == "T" || text == "t" || text == "Y" || text == "y" ? "true" : text.empty() || text == "?" ? "null" : "false";
    return jsonString(text);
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
    auto table = openTable(context, path);
    if (!table)
        return 1;
    std::string out;
    const auto separator = [](bool first, const char* text) { return first ? std::string() : std::string(text); };
    if (format == DumpFormat::Csv) {
        for (std::size_t i = 0; i < table->numFields(); ++i)
            out += separator(i == 0, ",") + table->fieldAt(i).name();
        out += withDeleted ? ",_DELETED\n" : "\n";
    } else {
        out += "[";
    }
    bool firstRecord = true;
    for (int result = table->top(); result == xbase::r4success; result = table->skip(1)) {
        if (table->deleted() && !withDeleted)
            continue;
        if (format == DumpFormat::Csv) {
            for (std::size_t i = 0; i < table->numFields(); ++i)
                out += separator(i == 0, ",") + csvQuoted(valueText(table->fieldAt(i), context));
            out += withDeleted ? (table->deleted() ? ",1\n" : ",0\n") : "\n";
        } else {
            out += separator(firstRecord, ",") + "\n  {";
            for (std::size_t i = 0; i < table->numFields(); ++i)
                out += separator(i == 0, ", ") + jsonString(table->fieldAt(i).name()) + ": " +
                       jsonValue(table->fieldAt(i), context);
            if (withDeleted)
                out += std::string(", \"_DELETED\": ") + (table->deleted() ? "true" : "false");
            out += "}";
        }
        firstRecord = false;
        if (!context.lastError.empty()) {
            std::fprintf(stderr, "corvala-tool db: record %u: %s\n", table->recNo(), context.lastError.c_str());
            return 1;
        }
    }
    if (format == DumpFormat::Json)
        out += firstRecord ? "]\n" : "\n]\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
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
