#pragma once

#include "engine_context.h"
#include "table_schemas.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace corvala {

// The table handle a table class owns: opened, or created when its file does not exist yet,
// with every field and tag of the class's schema present. A table that exists but is damaged
// or does not fit the schema is neither overwritten nor used: the class's operations then
// give their failure results.
class StoreTable {
public:
    StoreTable(EngineContext& context, const std::string& directory, const TableSchema& schema);

    bool usable() const { return data_ != nullptr; }
    // True when this object created the table because it did not exist.
    bool created() const { return created_; }
    xbase::Data4& data() { return *data_; }

    // Handles of the schema's fields and tags; valid while usable().
    xbase::Field4& field(std::string_view name) { return *data_->field(name); }
    xbase::Tag4& tag(std::string_view name) { return *data_->tag(name); }

    // Highest value of the numeric key of the tag plus 1; 1 for an empty table.
    long nextId(xbase::Tag4& idTag, xbase::Field4& id);
    // Selects the tag and seeks the number; true when a record with it became current.
    bool seekNumber(xbase::Tag4& tag, double key) { return seekNumberResult(tag, key) == xbase::r4success; }
    int seekNumberResult(xbase::Tag4& tag, double key);
    // Selects the tag and seeks the text; true when a record with it became current.
    bool seekText(xbase::Tag4& tag, std::string_view key);

    // Visits the records in the order of the tag, from the one the positioning result made
    // current while keep() holds. A visitor may move the table: the walk goes on after the
    // record it was called for.
    void walk(xbase::Tag4* order, int positioned, const std::function<bool()>& keep,
              const std::function<void()>& visit);

private:
    bool fitsSchema(const TableSchema& schema);

    std::unique_ptr<xbase::Data4> data_;
    bool created_ = false;
};

}  // namespace corvala
