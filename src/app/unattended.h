#pragma once

#include <string>

namespace corvala {

// Unattended installations start every run with empty user, assignment and session tables:
// their files in the data folder are deleted, each only when it exists, found without regard
// to the letter case of its name.
void DeleteUnattendedTables(const std::string& databaseDir);

}  // namespace corvala
