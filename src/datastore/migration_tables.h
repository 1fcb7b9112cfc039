#pragma once

// The data folder's side of a migration: the Users, Assign and TestSess tables, read and written
// through the table engine with their IDs as stored, and the bookmark file.

#include "migration_rows.h"
#include "store_migration.h"

namespace corvala::migration {

// The rows of the data folder's tables (deleted records aside; a missing table holds none) and
// of the bookmark file, in key order. A table that lacks the player's fields, a record that
// cannot be read, or a bookmark file that is damaged or has a section no student and course
// name is refused with the reason.
xbase::Result<StoreRows> ReadDataFolder(xbase::Code4& code, const DataFolderFiles& files);

// Writes the rows into new tables that replace those of the data folder, and into the bookmark
// file. The tables are written beside the data folder's first and put in place only when all of
// them and the bookmark file are written: a failure leaves the data folder as it was.
xbase::Status WriteDataFolder(xbase::Code4& code, const DataFolderFiles& files, const StoreRows& rows);

}  // namespace corvala::migration
