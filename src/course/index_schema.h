#pragma once

#include "store/table_schemas.h"

namespace corvala {

// The course index "index.dbf" in a course folder: pages, their buttons and the buttons' clips.
const TableSchema& IndexSchema();

}  // namespace corvala
