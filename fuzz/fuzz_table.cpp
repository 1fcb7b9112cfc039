// Fuzz target of the table engine. An input holds a table and a script of changes:
//
//   block: the .dbf file    block: the .fpt file (none when empty)    rest: the script
//
// (a block is its length in four bytes, least significant first, then its bytes). The files are
// written to a private folder; the table is opened with tags (on its first character field, its
// first numeric field and the sum of its first two numeric fields), read completely in every
// order, changed as the script says, closed, opened again and read completely once more. Besides crashes and sanitizer reports the target stops on
// broken promises of the engine: an order that visits more records than the table holds or a
// deleted record its filter excludes, a seek that misses a key the order holds, a packed table
// that keeps a deleted record, changes that were stored without error but read back differently.

#include "platform/paths.h"
#include "support/fuzz_input.h"
#include "support/require.h"
#include "support/scratch_folder.h"
#include "table_input.h"
#include "xbase/xbase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using corvala::fuzz::FuzzInput;
using corvala::fuzz::Require;
using namespace corvala::xbase;
using corvala::fuzz::TableStep;

// ---- Adapter: the only place that calls the engine. When an engine signature changes, this
// ---- class changes and the rest of the target stays as it is.
class TableUnderTest {
public:
    static std::optional<TableUnderTest> open(Code4& code, const fs::path& dbf, const std::vector<Tag4Info>& tags)
    {
        auto table = Data4::open(code, dbf.string(), tags);
        if (!table)
            return std::nullopt;
        return TableUnderTest(std::move(*table));
    }

    std::size_t fieldCount() const { return table_->numFields(); }
    char fieldType(std::size_t field) const { return table_->fieldAt(field).type(); }
    std::string fieldName(std::size_t field) const { return table_->fieldAt(field).name(); }

    // Selects the order of the tag with that name, or physical order for none.
    void selectOrder(const std::string* tagName) { table_->tagSelect(tagName ? table_->tag(*tagName) : nullptr); }
    bool top() { return succeeded(table_->top()); }
    bool bottom() { return succeeded(table_->bottom()); }
    bool skip(long count) { return succeeded(table_->skip(count)); }
    bool go(std::uint32_t record) { return succeeded(table_->go(record)); }
    bool seekExact(std::string_view key) { return succeeded(table_->seek(key)); }
    bool seekExact(double key) { return succeeded(table_->seekDouble(key)); }

    std::uint32_t recordCount() const { return table_->recCount(); }
    std::uint32_t recordNumber() const { return table_->recNo(); }
    bool deleted() const { return table_->deleted(); }

    std::string text(std::size_t field) const { return table_->fieldAt(field).str(); }
    double number(std::size_t field) const { return table_->fieldAt(field).getDouble(); }
    // Everything a reader can ask of the field in the current record, as one text.
    std::string everything(std::size_t field) const
    {
        const Field4& f = table_->fieldAt(field);
        const auto kind = f.memoKind();
        const auto memo = f.memoStr();
        const auto length = f.memoLen();
        return f.str() + '|' + (memo ? *memo : "<unreadable>") + '|' + (length ? std::to_string(*length) : "-") + '|' +
               (kind ? std::to_string(static_cast<int>(*kind)) : "-") + '|' + std::to_string(f.getLong()) + '|' +
               std::to_string(f.getInt()) + '|' + std::to_string(f.getDouble());
    }

    // A value the field cannot hold is refused and changes nothing; that is no failure.
    void assign(std::size_t field, std::string_view text) { assigned(table_->fieldAt(field).assign(text)); }
    void memoAssign(std::size_t field, std::string_view text) { assigned(table_->fieldAt(field).memoAssign(text)); }
    void memoAssignBinary(std::size_t field, std::string_view bytes)
    {
        assigned(table_->fieldAt(field).memoAssignN(bytes.data(), bytes.size()));
    }
    void assignNumber(std::size_t field, double value) { assigned(table_->fieldAt(field).assignDouble(value)); }
    void assignLong(std::size_t field, long value) { assigned(table_->fieldAt(field).assignLong(value)); }

    bool appendBlank() { return succeeded(table_->appendBlank()); }
    void deleteRecord() { succeeded(table_->deleteRecord()); }
    void recall() { succeeded(table_->recall()); }
    bool unlock() { return succeeded(table_->unlock()); }
    bool pack() { return succeeded(table_->pack()); }
    bool memoCompress() { return succeeded(table_->memoCompress()); }
    bool zap(std::uint32_t first, std::uint32_t last) { return succeeded(table_->zap(first, last)); }

    // True when some call refused to store a change or failed to move: every call that stores
    // the pending change first can fail to store it.
    bool anyCallFailed() const { return failed_; }

private:
    explicit TableUnderTest(std::unique_ptr<Data4> table) : table_(std::move(table)) {}

    bool succeeded(int result)
    {
        failed_ |= result < 0;
        return result == r4success;
    }
    bool succeeded(const Status& status)
    {
        failed_ |= !status.ok();
        return status.ok();
    }
    void assigned(const Status& status) { failed_ |= !status.ok() && status.code() != e4value; }

    std::unique_ptr<Data4> table_;
    bool failed_ = false;
};
// ---- End of the adapter.

constexpr std::size_t MaxScriptSteps = 48;
constexpr std::size_t MaxSeeksPerOrder = 16;

struct Orders {
    std::vector<Tag4Info> tags;
    std::optional<std::size_t> characterField;
    std::optional<std::size_t> numericField;
};

// Whether a tag expression names this field: names read from a file may hold any byte, but an
// expression is split at '+', its names are taken without surrounding blanks, and a name stands
// for the first field of that name.
bool nameableInExpression(const TableUnderTest& table, std::size_t field)
{
    const std::string name = table.fieldName(field);
    if (name.empty() || name.find('+') != std::string::npos || name.front() == ' ' || name.back() == ' ')
        return false;
    for (std::size_t earlier = 0; earlier < field; ++earlier)
        if (corvala::paths::equalsIgnoreCase(table.fieldName(earlier), name))
            return false;
    return true;
}

// A tag on the first character field (live records only), one on the first numeric field and,
// when there are two numeric fields, one on their sum.
Orders ordersFor(const TableUnderTest& table)
{
    Orders orders;
    std::vector<std::size_t> numeric;
    for (std::size_t field = 0; field < table.fieldCount(); ++field) {
        if (!nameableInExpression(table, field))
            continue;
        const char type = table.fieldType(field);
        if (type == 'C' && !orders.characterField)
            orders.characterField = field;
        if (type == 'N' || type == 'F')
            numeric.push_back(field);
    }
    if (orders.characterField)
        orders.tags.push_back({"CHARS", table.fieldName(*orders.characterField), NotDeletedFilter});
    if (!numeric.empty()) {
        orders.numericField = numeric.front();
        orders.tags.push_back({"NUMBER", table.fieldName(numeric.front()), ""});
    }
    if (numeric.size() >= 2)
        orders.tags.push_back({"TOTAL", table.fieldName(numeric[0]) + "+" + table.fieldName(numeric[1]), ""});
    return orders;
}

// Every field of every record in physical order; the walk visits exactly the records counted.
std::vector<std::string> readPhysically(TableUnderTest& table)
{
    std::vector<std::string> records;
    table.selectOrder(nullptr);
    for (bool found = table.top(); found; found = table.skip(1)) {
        Require(records.size() < table.recordCount(), "physical order visits no more records than the table holds");
        std::string record(table.deleted() ? "*" : " ");
        for (std::size_t field = 0; field < table.fieldCount(); ++field)
            record += table.everything(field) + '\n';
        records.push_back(std::move(record));
    }
    Require(records.size() == table.recordCount(), "physical order visits every record");
    return records;
}

// Walks the tag's order both ways and seeks the keys of the first records it visits.
void readInOrder(TableUnderTest& table, const Tag4Info& tag, const Orders& orders)
{
    const bool liveOnly = !tag.filter.empty();
    table.selectOrder(&tag.name);
    std::vector<std::uint32_t> visited;
    for (bool found = table.top(); found; found = table.skip(1)) {
        Require(visited.size() < table.recordCount(), "an order visits no more records than the table holds");
        Require(!liveOnly || !table.deleted(), "an order of live records skips deleted ones");
        visited.push_back(table.recordNumber());
    }
    std::size_t backwards = 0;
    for (bool found = table.bottom(); found; found = table.skip(-1)) {
        Require(backwards < visited.size(), "an order visits the same records backwards");
        ++backwards;
    }
    Require(backwards == visited.size(), "an order visits the same records backwards");

    const bool characterKey = tag.name == "CHARS";
    const bool numericKey = tag.name == "NUMBER";
    for (std::size_t i = 0; i < visited.size() && i < MaxSeeksPerOrder; ++i) {
        if (!table.go(visited[i]))
            continue;
        if (characterKey)
            Require(table.seekExact(table.text(*orders.characterField)), "seek finds a key the order holds");
        else if (numericKey)
            Require(table.seekExact(table.number(*orders.numericField)), "seek finds a number the order holds");
    }
}

std::vector<std::string> readEverything(TableUnderTest& table, const Orders& orders)
{
    std::vector<std::string> records = readPhysically(table);
    for (const Tag4Info& tag : orders.tags)
        readInOrder(table, tag, orders);
    table.selectOrder(nullptr);
    return records;
}

std::size_t liveRecords(const std::vector<std::string>& records)
{
    std::size_t live = 0;
    for (const std::string& record : records)
        live += record.front() != '*';
    return live;
}

// Packs the table and checks that exactly the live records stay.
void pack(TableUnderTest& table)
{
    if (!table.unlock())
        return;
    const std::size_t live = liveRecords(readPhysically(table));
    if (!table.pack())
        return;
    const std::vector<std::string> packed = readPhysically(table);
    Require(packed.size() == live && liveRecords(packed) == live, "pack keeps exactly the live records");
}

// Runs the script of changes and stores the last one.
void runScript(TableUnderTest& table, const Orders& orders, FuzzInput& script)
{
    for (std::size_t step = 0; step < MaxScriptSteps && !script.empty(); ++step) {
        const std::size_t field = script.takeIndex(table.fieldCount());
        switch (static_cast<TableStep>(script.takeByte() % static_cast<std::uint8_t>(TableStep::StepCount))) {
        case TableStep::Go: table.go(static_cast<std::uint32_t>(script.takeIndex(table.recordCount() + 2))); break;
        case TableStep::Skip: table.skip(static_cast<std::int8_t>(script.takeByte())); break;
        case TableStep::Assign: table.assign(field, script.takeShortText(64)); break;
        case TableStep::MemoAssign: table.memoAssign(field, script.takeShortText(255)); break;
        case TableStep::MemoAssignBinary: table.memoAssignBinary(field, script.takeBytes(script.takeUint32() % 2048)); break;
        case TableStep::AssignNumber: table.assignNumber(field, static_cast<std::int32_t>(script.takeUint32()) / 100.0); break;
        case TableStep::AssignLong: table.assignLong(field, static_cast<std::int32_t>(script.takeUint32())); break;
        case TableStep::AppendBlank: table.appendBlank(); break;
        case TableStep::Delete: table.deleteRecord(); break;
        case TableStep::Recall: table.recall(); break;
        case TableStep::Unlock: table.unlock(); break;
        case TableStep::Pack: pack(table); break;
        case TableStep::MemoCompress: table.memoCompress(); break;
        case TableStep::Zap: {
            const auto first = static_cast<std::uint32_t>(script.takeIndex(table.recordCount() + 2));
            table.zap(first, first + script.takeByte() % 4);
            break;
        }
        case TableStep::Seek: {
            const std::string* tag = orders.tags.empty() ? nullptr : &orders.tags[script.takeIndex(orders.tags.size())].name;
            table.selectOrder(tag);
            if (tag)
                table.seekExact(script.takeShortText(32));
            break;
        }
        case TableStep::Bottom:
        case TableStep::StepCount:
            table.selectOrder(nullptr);
            table.bottom();
        }
    }
    table.unlock();
}

void exercise(FuzzInput rest)
{
    const corvala::fuzz::TableFiles files = corvala::fuzz::TableFiles::take(rest);
    const corvala::fuzz::ScratchFolder folder;
    const fs::path dbf = folder.write("table.dbf", files.dbf);
    if (!files.fpt.empty())
        folder.write("table.fpt", files.fpt);

    Code4 code;
    code.errOff(true);
    Orders orders;
    {
        const auto probe = TableUnderTest::open(code, dbf, {});
        if (!probe)
            return;
        orders = ordersFor(*probe);
    }
    auto table = TableUnderTest::open(code, dbf, orders.tags);
    Require(table.has_value(), "a readable table opens with tags on its own fields");
    readEverything(*table, orders);

    runScript(*table, orders, rest);
    const bool stored = !table->anyCallFailed();
    const std::vector<std::string> before = readPhysically(*table);
    table.reset();

    table = TableUnderTest::open(code, dbf, orders.tags);
    if (!stored) {
        if (table)
            readEverything(*table, orders);
        return;
    }
    Require(table.has_value(), "a table changed without error opens again");
    std::vector<std::string> after = readEverything(*table, orders);
    Require(after.size() >= before.size(), "every stored record is read back");
    after.resize(before.size());
    Require(after == before, "stored records read back as they were written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    exercise(FuzzInput(data, size));
    return 0;
}
