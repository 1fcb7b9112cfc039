/*
 * Deletes the nine files of the user, assignment and test-session tables from the data folder.
 */
#include "unattended.h"

#include "platform/paths.h"

#include <array>

namespace corvala {

void DeleteUnattendedTables(const std::string& databaseDir)
{
    // Each name is appended straight to databaseDir, so the folder must end with its separator.
    static constexpr std::array files{"Assign.cdx", "Assign.dbf", "Assign.fpt",     "Users.cdx",   "Users.fpt",
                                      "Users.dbf",  "Testsess.cdx", "Testsess.dbf", "Testsess.fpt"};
    for (const char* file : files)
        paths::removeFile(databaseDir + file);
}

}  // namespace corvala
