#pragma once

// Opening a table's files, shared by the open table (Data4) and the scan of a whole table
// (TableScan), so that both find the same files, refuse the same damage and see the same records.

#include "code_page.h"
#include "dbf_header.h"
#include "file.h"
#include "memo_file.h"
#include "status.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace corvala::xbase {

class Code4;

// The .dbf file of a table name: ".dbf" is added when the name has no extension; letter case of
// the name does not matter.
std::filesystem::path TableFile(std::string_view name);

// A table's open files: the .dbf file and its header, whose record count is the number of
// records the file holds (the header's count when the file agrees; fewer when the last record
// is torn; more when complete records follow that a killed process wrote before it could count
// them), the code page its text is stored in, and the memo file when it has memo fields.
struct TableFiles {
    std::filesystem::path path;
    File dbf;
    DbfHeader header;
    CodePage codePage;
    std::optional<MemoFile> memo;
    bool readOnly = false;
};

// Read: the files are only read. Change: they are opened for writing, or read-only when this
// user or medium may not write them.
enum class TableAccess { Read, Change };

// The files of the table of the name, once a pack or memo compaction that a killed process left
// part way is settled. e4missing when the table does not exist; e4open, e4data, e4codePage or
// e4memo when it cannot be read. Failures are shown through the context.
Result<TableFiles> OpenTableFiles(Code4& code, std::string_view name, TableAccess access);

}  // namespace corvala::xbase
