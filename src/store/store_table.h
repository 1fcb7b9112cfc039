#pragma once

#include "engine_context.h"
#include "table_schemas.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace corvala {

// True when the table has every field of the schema, each of its type.
bool FitsSchema(xbase::Data4& table, const TableSchema& schema);

// Runs the assignments on the current record of the table and stores it; at the first refusal
// the record keeps its stored values and that failure is the result.
xbase::Status ChangeRecord(xbase::Data4& table, std::initializer_list<std::function<xbase::Status()>> assignments);

// The table handle a table class owns: opened, or created when its file does not exist yet,
// with every field and tag of the class's schema present. A table that exists but is damaged
// or does not fit the schema is neither overwritten nor used: the class's operations then
// give their failure results.
class StoreTable {
public:
    // Whether a table found unusable is announced through the context's message box ("bad"),
    // or left to the owning class to report in its own words.
    enum class FailureNotice { Show, Silent };

    StoreTable(EngineContext& context, const std::string& directory, const TableSchema& schema,
               FailureNotice notice = FailureNotice::Show);

    bool usable() const { return data_ != nullptr; }
    // Why the table is not usable; success when it is.
    const xbase::Status& failure() const { return failure_; }
    // The failure every operation of an unusable table gives.
    xbase::Status unusable() const;
    // True when this object created the table because it did not exist.
    bool created() const { return created_; }
    xbase::Data4& data() { return *data_; }

    // Handles of the schema's fields and tags; valid while usable().
    xbase::Field4& field(std::string_view name) { return *data_->field(name); }
    xbase::Tag4& tag(std::string_view name) { return *data_->tag(name); }

    // Highest value of the numeric key of the tag plus 1; 1 for an empty table.
    long nextId(xbase::Tag4& idTag, xbase::Field4& id);
    // Highest number among the IDs of a character ID field plus 1, IDs that are not numbers
    // aside; 1 when there is none.
    long nextNumericTextId(xbase::Tag4& idTag, xbase::Field4& id);
    // Selects the tag and seeks the number; true when a record with it became current.
    bool seekNumber(xbase::Tag4& tag, double key) { return seekNumberResult(tag, key) == xbase::r4success; }
    int seekNumberResult(xbase::Tag4& tag, double key);
    // Selects the tag and seeks the text; true when a record with it became current.
    bool seekText(xbase::Tag4& tag, std::string_view key);

    // Runs the assignments on the current record and stores it; at the first refusal the record
    // keeps its stored values and that failure is the result.
    xbase::Status change(std::initializer_list<std::function<xbase::Status()>> assignments);
    // Marks the current record deleted, stores that and moves to the first record.
    xbase::Status deleteCurrent();

    // Visits the records in the order of the tag, from the one the positioning result made
    // current while keep() holds. A visitor may move the table: the walk goes on after the
    // record it was called for.
    void walk(xbase::Tag4* order, int positioned, const std::function<bool()>& keep,
              const std::function<void()>& visit);

private:

    std::unique_ptr<xbase::Data4> data_;
    xbase::Status failure_;
    bool created_ = false;
};

}  // namespace corvala
