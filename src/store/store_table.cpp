/*
 * Opens or creates a table file from a schema and gives the table classes keyed seeks, ID
 * allocation, all-or-nothing record changes, deletion and ordered walks. A StoreTable holds either
 * the open table or the failure that made it unusable; the methods past the constructor
 * dereference the table, so callers check usable() first.
 */
#include "store_table.h"

#include <algorithm>

namespace corvala {

StoreTable::StoreTable(EngineContext& context, const std::string& directory, const TableSchema& schema,
                       FailureNotice notice)
{
    // The name is appended as is, so the directory must end with its separator.
    const std::string path = directory + schema.name;
    auto opened = xbase::Data4::open(context.code, path, schema.tags);
    // Only a missing table is created: a damaged one keeps its data for repair.
    if (!opened && opened.status().code() == xbase::e4missing) {
        opened = xbase::Data4::create(context.code, path, schema.fields, schema.tags);
        created_ = opened.ok();
    }
    if (opened)
        data_ = std::move(*opened);
    else
        failure_ = opened.status();
    // A table that opened or was created but lacks a schema field, or has one of another type, is
    // dropped as unusable.
    if (data_ && !FitsSchema(*data_, schema)) {
        data_.reset();
        created_ = false;
        failure_ = xbase::Status(xbase::e4data, path + " lacks fields the player needs");
    }
    if (!failure_.ok() && notice == FailureNotice::Show && context.ShowMessage)
        context.ShowMessage("bad");
}

xbase::Status StoreTable::unusable() const
{
    return failure_.ok() ? xbase::Status(xbase::e4open, "the table is not open") : failure_;
}

bool FitsSchema(xbase::Data4& table, const TableSchema& schema)
{
    return std::all_of(schema.fields.begin(), schema.fields.end(), [&](const xbase::Field4Info& info) {
        const xbase::Field4* field = table.field(info.name);
        return field && field->type() == info.type;
    });
}

xbase::Status ChangeRecord(xbase::Data4& table, std::initializer_list<std::function<xbase::Status()>> assignments)
{
    for (const auto& assign : assignments) {
        if (xbase::Status assigned = assign(); !assigned) {
            // Reverts the current record to its stored values, so no earlier assignment in the
            // list survives.
            table.discard();
            return assigned;
        }
    }
    return table.unlock();
}

long StoreTable::nextId(xbase::Tag4& idTag, xbase::Field4& id)
{
    data_->tagSelect(&idTag);
    // The bottom of the numeric ID tag holds the highest ID; a highest ID of 41 gives 42.
    if (data_->bottom() != xbase::r4success)
        return 1;
    return id.getLong() + 1;
}

long StoreTable::nextNumericTextId(xbase::Tag4& idTag, xbase::Field4& id)
{
    long highest = 0;
    data_->tagSelect(&idTag);
    for (int result = data_->top(); result == xbase::r4success; result = data_->skip(1)) {
        const std::string text = id.str();
        const auto digits = text.find_first_not_of(' ');
        const auto end = text.find_last_not_of(' ');
        // Only digits may lie between the first and last non-blank: " 12" and "12 " count as 12,
        // while "1 2", "A7" and a blank ID are skipped.
        if (digits == std::string::npos ||
            text.find_first_not_of("0123456789", digits) <= end)
            continue;
        highest = std::max(highest, id.getLong());
    }
    return highest + 1;
}

int StoreTable::seekNumberResult(xbase::Tag4& tag, double key)
{
    data_->tagSelect(&tag);
    return data_->seekDouble(key);
}

bool StoreTable::seekText(xbase::Tag4& tag, std::string_view key)
{
    data_->tagSelect(&tag);
    return data_->seek(key) == xbase::r4success;
}

xbase::Status StoreTable::change(std::initializer_list<std::function<xbase::Status()>> assignments)
{
    return ChangeRecord(*data_, assignments);
}

xbase::Status StoreTable::deleteCurrent()
{
    xbase::FirstFailure failure;
    failure += data_->deleteRecord();
    // The unlock is still tried when the deletion failed, and the first failure is the result.
    failure += data_->unlock();
    data_->top();
    return failure.status();
}

void StoreTable::walk(xbase::Tag4* order, int positioned, const std::function<bool()>& keep,
                      const std::function<void()>& visit)
{
    for (int result = positioned; result == xbase::r4success && keep();) {
        const std::uint32_t record = data_->recNo();
        visit();
        // The visitor may have selected another tag or moved; restoring both lets the skip go on
        // from the visited record.
        data_->tagSelect(order);
        data_->go(record);
        result = data_->skip(1);
    }
}

}  // namespace corvala
