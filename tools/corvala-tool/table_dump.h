#pragma once

#include "xbase/table_scan.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace corvala::tool {

enum class DumpFormat { Csv, Json };

// How a dump ended: every record written; a record that could not be read (the records before
// it are written); or output that the stream refused.
struct DumpResult {
    enum class Outcome { Written, RecordUnreadable, OutputRefused };
    Outcome outcome = Outcome::Written;
    std::uint32_t record = 0;
    // Why the record could not be read.
    std::string error;
};

// Writes a table's records as CSV (a header line of field names, one line per record) or as a
// JSON array of objects, as the records are read: text in UTF-8 from the table's code page,
// memos as text or, when stored as binary, as hexadecimal digits; deleted records only when
// asked for, then marked in a _DELETED column.
class TableDump {
public:
    TableDump(xbase::TableScan& scan, DumpFormat format, bool withDeleted);

    DumpResult writeTo(std::FILE* stream);

private:
    void begin(std::string& out) const;
    // Appends the current record; false, with the reason in error_, when it cannot be read.
    bool appendRecord(std::string& out, bool first);
    bool appendCsvValue(std::string& out, const xbase::FieldLayout& field);
    bool appendJsonValue(std::string& out, const xbase::FieldLayout& field);
    void end(std::string& out, bool empty) const;
    // The stored bytes as UTF-8: the bytes themselves when they are ASCII, else decoded into a
    // buffer that the next call reuses.
    std::string_view decoded(std::string_view bytes);
    // The memo of the field, or the reason it cannot be read in error_.
    xbase::Result<std::optional<xbase::MemoView>> memo(const xbase::FieldLayout& field);

    xbase::TableScan& scan_;
    DumpFormat format_;
    bool withDeleted_;
    // What goes before each value of a record: the separator and, in JSON, the quoted name.
    std::vector<std::string> lead_;
    std::string decoded_;
    std::string error_;
};

}  // namespace corvala::tool
