#pragma once

#include "xbase/xbase.h"

#include <string>
#include <string_view>
#include <vector>

namespace corvala {

// The layout of one of the store's tables: its name, its fields in order and its tags.
struct TableSchema {
    std::string name;
    std::vector<xbase::Field4Info> fields;
    std::vector<xbase::Tag4Info> tags;
};

const TableSchema& UsersSchema();
const TableSchema& CoursesSchema();
const TableSchema& AssignSchema();
const TableSchema& GlossarySchema();

// The schema of the store table with that name (letter case and a ".dbf" ending do not
// matter); nullptr for other tables.
const TableSchema* FindTableSchema(std::string_view tableName);

}  // namespace corvala
