#pragma once

// One table of an installation's data folder read in file order, for the readers of its history.

#include "xbase/status.h"
#include "xbase/table_scan.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvala::xbase {
class Code4;
}

namespace corvala::tool {

// A table read record after record, the fields the reader wants found by name and checked for
// their type; failures name the table (and the record).
class ScannedTable {
public:
    static xbase::Result<ScannedTable> open(xbase::Code4& code, const std::filesystem::path& dataDir, std::string name,
                                            std::initializer_list<std::pair<std::string_view, char>> wanted);

    // The next live record: true, false past the last; a failure naming the table and record.
    xbase::Result<bool> next();
    // Gives each remaining live record to take; the first failure, the table's or take's, ends it.
    xbase::Status forEachRecord(const std::function<xbase::Status(ScannedTable&)>& take);

    // The text of the i-th wanted field in UTF-8 without surrounding blanks.
    std::string text(std::size_t i) const;
    // The i-th wanted field's bytes as stored.
    std::string_view raw(std::size_t i) const { return scan_.text(*fields_[i]); }
    // The integer of a numeric field; nothing when blank or no integer.
    std::optional<std::int32_t> integer(std::size_t i) const;
    // The number of a floating field; nothing when blank or no number.
    std::optional<double> number(std::size_t i) const;
    // The memo's bytes as stored, valid until the next memo is read; empty when the record names none.
    xbase::Result<std::string_view> memo(std::size_t i);
    // A memo of text in UTF-8 without surrounding blanks.
    xbase::Result<std::string> memoText(std::size_t i);

    // The reason as a failure of the current record.
    xbase::Status failure(const std::string& reason) const;

private:
    ScannedTable(std::string name, xbase::TableScan scan, std::vector<const xbase::FieldLayout*> fields);

    std::string name_;
    xbase::TableScan scan_;
    std::vector<const xbase::FieldLayout*> fields_;
};

}  // namespace corvala::tool
