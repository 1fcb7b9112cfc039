#pragma once

#include "pg_database.h"
#include "xbase/status.h"

#include <cstddef>
#include <filesystem>

namespace corvala {

namespace xbase {
class Code4;
}

// Where an installation keeps its students' data in files.
struct DataFolderFiles {
    // The data folder with the Users, Assign and TestSess tables.
    std::filesystem::path dataFolder;
    // The bookmark file beside the program (NSTInf.ini).
    std::filesystem::path bookmarkFile;
};

// How many rows of each kind a migration copied, or found already there.
struct MigrationCounts {
    std::size_t users = 0;
    std::size_t assignments = 0;
    std::size_t sessions = 0;
    std::size_t bookmarks = 0;
};

struct MigrationOutcome {
    MigrationCounts counts;
    // The target held exactly the same rows already (at least one), and nothing was written.
    bool alreadyThere = false;
};

// The code of a migration refused because its target holds data of its own.
inline constexpr int e4targetHoldsData = -910;

// Copies the users, assignments and test sessions of the data folder's tables (deleted records
// aside) and the bookmarks of the bookmark file into the server's tables, every ID kept, in one
// transaction; new rows that seats add afterwards get IDs above the highest copied. A server that
// holds exactly these rows is left as it is (alreadyThere); one that holds any other row is
// refused with e4targetHoldsData, and nothing is written.
xbase::Result<MigrationOutcome> CopyTablesToServer(xbase::Code4& code, const DataFolderFiles& files,
                                                   PgDatabase& server);

// Copies the server's rows back into new tables of the data folder (the player's layouts, every ID
// kept) and into the bookmark file. Refused before anything is written when a text on the server
// is one the tables cannot hold, or (e4targetHoldsData) when the tables or the bookmark file hold
// rows other than the server's; tables that hold exactly the server's rows are left as they are
// (alreadyThere). Tables of the data folder without a record that is not deleted are replaced.
xbase::Result<MigrationOutcome> CopyServerToTables(PgDatabase& server, xbase::Code4& code,
                                                   const DataFolderFiles& files);

}  // namespace corvala
