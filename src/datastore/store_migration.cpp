/*
 * Copies an installation's data between the data folder's tables plus the bookmark file and the
 * server, in either direction. Each direction reads the whole source into a StoreRows and compares
 * it with what the target holds. It writes only into an empty target; a target that holds the same
 * rows and at least one row is reported as alreadyThere, and any other target is refused. Toward
 * the server, the judging and the writing share one transaction after the server tables are
 * locked. From the server, only the read is in a repeatable-read, read-only transaction; the
 * checks and the file writes follow outside it.
 */
#include "store_migration.h"

#include "migration_rows.h"
#include "migration_server.h"
#include "migration_tables.h"

namespace corvala {

namespace {

using migration::StoreRows;

// Counts are given in MigrationCounts' field order: users, assignments, sessions, bookmarks.
MigrationCounts CountsOf(const StoreRows& rows)
{
    using namespace migration;
    return {rows.tables[Users].size(), rows.tables[Assignments].size(), rows.tables[Sessions].size(),
            rows.tables[Bookmarks].size()};
}

}  // namespace

xbase::Result<MigrationOutcome> CopyTablesToServer(xbase::Code4& code, const DataFolderFiles& files, PgDatabase& server)
{
    const auto source = migration::ReadDataFolder(code, files);
    if (!source)
        return source.status();
    // The counts are the source's, so an alreadyThere outcome reports the rows found.
    MigrationOutcome outcome{CountsOf(*source), false};
    // Seats of other installations may share the server: what it holds is judged, and the rows
    // written, while no one else can change it.
    const xbase::Status copied = server.transaction([&]() -> xbase::Status {
        if (xbase::Status locked = migration::LockServerTables(server); !locked)
            return locked;
        const auto held = migration::ReadServerRows(server);
        if (!held)
            return held.status();
        // An empty source against an empty server is not alreadyThere; it falls through to an
        // insert of no rows.
        if (*held == *source && !source->empty()) {
            outcome.alreadyThere = true;
            return {};
        }
        // Any row at all on the server refuses the copy, and returning the failure inside the
        // transaction writes nothing.
        if (!held->empty())
            return xbase::Status(e4targetHoldsData,
                                 "The data server " + server.serverName() + " already holds other data (" +
                                     migration::FirstDifference(*held, *source, "the tables") +
                                     "); nothing was copied. Copy the installation's data into an empty database.");
        return migration::InsertServerRows(server, *source);
    });
    if (!copied)
        return copied;
    return outcome;
}

xbase::Result<MigrationOutcome> CopyServerToTables(PgDatabase& server, xbase::Code4& code, const DataFolderFiles& files)
{
    StoreRows source;
    // One state of the server, whatever seats elsewhere do meanwhile.
    const xbase::Status read = server.transaction([&]() -> xbase::Status {
        // PostgreSQL takes SET TRANSACTION only before the transaction's first query, so it has to
        // come first.
        if (const auto isolated = server.run("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"); !isolated)
            return isolated.status();
        auto rows = migration::ReadServerRows(server);
        if (!rows)
            return rows.status();
        source = std::move(*rows);
        return {};
    });
    if (!read)
        return read;
    // The check runs before the folder is read or written, so a refusal leaves the files
    // untouched.
    if (xbase::Status fits = migration::CheckFitsTables(source); !fits)
        return xbase::Status(fits.code(), "The data server " + server.serverName() +
                                              " holds what the tables cannot hold: " + fits.message() +
                                              ". Nothing was written; correct it on the server first.");
    const auto held = migration::ReadDataFolder(code, files);
    if (!held)
        return held.status();
    MigrationOutcome outcome{CountsOf(source), false};
    // As toward the server, empty matching empty is not alreadyThere, and an empty target is
    // written.
    if (*held == source && !source.empty()) {
        outcome.alreadyThere = true;
        return outcome;
    }
    if (!held->empty())
        return xbase::Status(e4targetHoldsData,
                             "The data folder " + files.dataFolder.string() + " and the bookmark file " +
                                 files.bookmarkFile.string() + " already hold other data (" +
                                 migration::FirstDifference(*held, source, "the data server") +
                                 "); nothing was written. Move the tables Users, Assign and TestSess and the "
                                 "bookmark file elsewhere first.");
    if (xbase::Status written = migration::WriteDataFolder(code, files, source); !written)
        return written;
    return outcome;
}

}  // namespace corvala
