#include "store_table.h"

#include <algorithm>

namespace corvala {

StoreTable::StoreTable(EngineContext& context, const std::string& directory, const TableSchema& schema)
{
    const std::string path = directory + schema.name;
    data_ = xbase::Data4::open(context.code, path, schema.tags);
    // Only a missing table is created: a damaged one keeps its data for repair.
    int error = context.code.errorCode(0);
    if (!data_ && error == 0) {
        data_ = xbase::Data4::create(context.code, path, schema.fields, schema.tags);
        created_ = data_ != nullptr;
        error = context.code.errorCode(0);
    }
    if (data_ && !fitsSchema(schema)) {
        data_.reset();
        error = xbase::e4data;
    }
    if (error != 0 && context.ShowMessage)
        context.ShowMessage("bad");
}

bool StoreTable::fitsSchema(const TableSchema& schema)
{
    const bool fieldsFit = std::all_of(schema.fields.begin(), schema.fields.end(), [&](const xbase::Field4Info& info) {
        const xbase::Field4* field = data_->field(info.name);
        return field && field->type() == info.type;
    });
    return fieldsFit;
}

long StoreTable::nextId(xbase::Tag4& idTag, xbase::Field4& id)
{
    data_->tagSelect(&idTag);
    if (data_->bottom() != xbase::r4success)
        return 1;
    return id.getLong() + 1;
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

void StoreTable::walk(xbase::Tag4* order, int positioned, const std::function<bool()>& keep,
                      const std::function<void()>& visit)
{
    for (int result = positioned; result == xbase::r4success && keep();) {
        const std::uint32_t record = data_->recNo();
        visit();
        data_->tagSelect(order);
        data_->go(record);
        result = data_->skip(1);
    }
}

}  // namespace corvala
