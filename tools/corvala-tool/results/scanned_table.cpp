/*
 * Wraps a TableScan so that a history reader can open a table by name, find the fields it wants
 * once, and then read records in file order. open resolves the wanted list into fields_ in the
 * same order, so index 0 is the first wanted field. next and forEachRecord pass over deleted
 * records. The readers turn stored bytes into trimmed UTF-8, integers, numbers or memo text.
 * Failures carry the table name and, while reading, the record number.
 */
#include "scanned_table.h"

#include "store/utilities.h"
#include "xbase/xbase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace corvala::tool {

namespace {

using xbase::FieldLayout;
using xbase::Result;
using xbase::Status;

// Only the stored side is upper-cased, so wanted names must be given in upper case: "ID" matches a
// stored "id", but "id" matches nothing.
bool SameName(std::string_view stored, std::string_view wanted)
{
    return stored.size() == wanted.size() &&
           std::equal(stored.begin(), stored.end(), wanted.begin(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

// Only spaces are stripped, not tabs. An all-blank field gives an empty view, which integer and
// number read as no value.
std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

Result<ScannedTable> ScannedTable::open(xbase::Code4& code, const std::filesystem::path& dataDir, std::string name,
                                        std::initializer_list<std::pair<std::string_view, char>> wanted)
{
    // The scan's own failure keeps its code; only its message gains the table's name.
    auto scan = xbase::TableScan::open(code, (dataDir / name).string());
    if (!scan)
        return Status(scan.status().code(), name + ": " + scan.status().message());
    std::vector<const FieldLayout*> fields;
    for (const auto& [fieldName, type] : wanted) {
        const FieldLayout* found = nullptr;
        // If two fields share a name, the last one in the table is taken.
        for (const FieldLayout& field : scan->fields())
            if (SameName(field.name, fieldName))
                found = &field;
        if (!found)
            return Status(xbase::e4data, name + ": the table has no field " + std::string(fieldName));
        if (found->type != type)
            return Status(xbase::e4data, name + ": the field " + std::string(fieldName) + " is of type " +
                                             std::string(1, found->type) + ", not " + std::string(1, type));
        fields.push_back(found);
    }
    return ScannedTable(std::move(name), std::move(*scan), std::move(fields));
}

ScannedTable::ScannedTable(std::string name, xbase::TableScan scan, std::vector<const FieldLayout*> fields)
    : name_(std::move(name)), scan_(std::move(scan)), fields_(std::move(fields))
{
}

Result<bool> ScannedTable::next()
{
    for (;;) {
        auto more = scan_.next();
        if (!more)
            return failure(more.status().message());
        // The loop ends at the table's end or on a live record, so a run of deleted records is
        // passed over without recursion.
        if (!*more || !scan_.deleted())
            return *more;
    }
}

Status ScannedTable::forEachRecord(const std::function<Status(ScannedTable&)>& take)
{
    for (;;) {
        auto more = next();
        if (!more)
            return more.status();
        if (!*more)
            return {};
        // A failure from take stops the walk and is returned as it is, keeping the caller's own
        // message.
        if (Status taken = take(*this); !taken)
            return taken;
    }
}

std::string ScannedTable::text(std::size_t i) const
{
    return TrimBlanks(scan_.codePage().decode(raw(i)));
}

std::optional<std::int32_t> ScannedTable::integer(std::size_t i) const
{
    const std::string_view stored = Trimmed(raw(i));
    std::int32_t value = 0;
    // The whole trimmed text must be consumed and must fit in 32 bits. Example: " 42 " gives 42,
    // while "4 2", "+42" or 3000000000 give nothing.
    const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
    if (stored.empty() || error != std::errc() || end != stored.data() + stored.size())
        return std::nullopt;
    return value;
}

std::optional<double> ScannedTable::number(std::size_t i) const
{
    const std::string stored(Trimmed(raw(i)));
    if (stored.empty())
        return std::nullopt;
    char* end = nullptr;
    // strtod also accepts forms such as an exponent, but here too the whole text must be used:
    // "3.5" gives 3.5, while "3.5x" gives nothing.
    const double value = std::strtod(stored.c_str(), &end);
    if (end != stored.c_str() + stored.size())
        return std::nullopt;
    return value;
}

Result<std::string_view> ScannedTable::memo(std::size_t i)
{
    auto found = scan_.memo(*fields_[i]);
    if (!found)
        return failure(found.status().message());
    // A record that names no memo gives an empty view rather than a failure.
    return *found ? (*found)->bytes : std::string_view();
}

Result<std::string> ScannedTable::memoText(std::size_t i)
{
    auto bytes = memo(i);
    if (!bytes)
        return bytes.status();
    return TrimBlanks(scan_.codePage().decode(*bytes));
}

Status ScannedTable::failure(const std::string& reason) const
{
    // The scan's current record number is used, so a failure raised inside a forEachRecord
    // callback names the record being read.
    return Status(xbase::e4data, name_ + ": record " + std::to_string(scan_.recNo()) + ": " + reason);
}

}  // namespace corvala::tool
