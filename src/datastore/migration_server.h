#pragma once

// The server's side of a migration: the store's tables on the database server, read and written
// with their IDs as they are.

#include "migration_rows.h"
#include "pg_database.h"

namespace corvala::migration {

// Keeps every other connection from changing the store's tables until the transaction ends;
// reading them goes on.
xbase::Status LockServerTables(PgDatabase& server);

// The rows of the server's tables, in key order.
xbase::Result<StoreRows> ReadServerRows(PgDatabase& server);

// Inserts the rows with their IDs and moves each table's ID sequence to the highest ID, so that
// the rows seats add afterwards take the IDs above it. For a transaction: statements of many
// rows each, which alone would leave some tables written and others not.
xbase::Status InsertServerRows(PgDatabase& server, const StoreRows& rows);

}  // namespace corvala::migration
