#pragma once

// Finding a table's .dbf file and reading its header, shared by the open table (Data4) and the
// scan of a whole table (TableScan), so that both see the same records.

#include "dbf_header.h"
#include "file.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace corvala::xbase {

// The .dbf file of a table name: ".dbf" is added when the name has no extension; letter case of
// the name does not matter.
std::filesystem::path TableFile(std::string_view name);

// The header of an open .dbf file of the given size, with the number of records the file holds:
// the header's count when the file agrees; fewer when the last record is torn; more when complete
// records follow that a killed process wrote before it could count them in the header. Nothing
// when the file does not begin with a header this engine can read.
std::optional<DbfHeader> ReadTableHeader(const File& dbf, std::uint64_t fileSize);

}  // namespace corvala::xbase
