#pragma once

#include <string>
#include <vector>

namespace corvala {

// What ListSubdirectories gives for each sub-folder.
enum class SubfolderListing {
    // folder + name, then, depth first, the sub-folder's own sub-folders listed the same way
    // below folder + name + "\"
    Tree,
    // folder + name
    Paths,
    // the name alone
    Names,
};

// One line per sub-folder of the folder (written the system's way, ending in a separator), in
// the order the file system gives them; files, "." and ".." are left out. A folder that cannot
// be read gives no lines. Symbolic links to folders are listed but not descended into.
std::vector<std::string> ListSubdirectories(const std::string& folder, SubfolderListing listing);

}  // namespace corvala
