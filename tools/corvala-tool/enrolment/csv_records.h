#pragma once

// Comma-separated text as RFC 4180 writes it, as spreadsheets save it: a field in double quotes
// may hold commas, line breaks and quotes (doubled); records end in CRLF or LF.

#include <string>
#include <string_view>
#include <vector>

namespace corvala::tool {

// One record: the line of the text it begins on (from 1), its fields, and why it cannot be read
// (empty when it can; its fields are then incomplete).
struct CsvRecord {
    int line = 0;
    std::vector<std::string> fields;
    std::string problem;
};

// The records of the text, blank lines left out. A record with a stray quote is told of and the
// reading goes on at the next line; a quoted field still open at the end of the text ends it.
std::vector<CsvRecord> ReadCsvRecords(std::string_view text);

}  // namespace corvala::tool
