#pragma once

#include "output_buffer.h"

#include "xbase/table_scan.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvala::xbase {
class Code4;
}

namespace corvala::tool {

enum class DumpFormat { Csv, Json };

// How a dump ended: every record written, a record that could not be read (the engine context
// says why; the records before it are written), or output the stream refused.
struct DumpResult {
    enum class Outcome { Written, RecordUnreadable, OutputRefused };
    Outcome outcome = Outcome::Written;
    std::uint32_t record = 0;
};

// Writes a table's records as CSV (a header line of field names, one line per record) or as a
// JSON array of objects, as the records are read: memos as text or, when stored as binary, as
// hexadecimal digits; deleted records only when asked for, then marked in a _DELETED column.
class TableDump {
public:
    TableDump(xbase::TableScan& scan, xbase::Code4& code, DumpFormat format, bool withDeleted);

    DumpResult writeTo(std::FILE* stream);

private:
    void begin(std::string& out) const;
    void appendRecord(std::string& out, bool first);
    void appendCsvValue(std::string& out, const xbase::FieldLayout& field);
    void appendJsonValue(std::string& out, const xbase::FieldLayout& field);
    void end(std::string& out, bool empty) const;

    xbase::TableScan& scan_;
    xbase::Code4& code_;
    DumpFormat format_;
    bool withDeleted_;
    // What goes before each value of a record: the separator and, in JSON, the quoted name.
    std::vector<std::string> lead_;
};

}  // namespace corvala::tool
