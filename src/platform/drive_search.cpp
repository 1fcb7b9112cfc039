/*
 * Lists sub-folders by iterating the resolved folder with error codes rather than exceptions,
 * writing paths in the caller's form with a backslash separator and recursing for Tree.
 */
#include "drive_search.h"

#include "paths.h"

#include <filesystem>
#include <system_error>

namespace corvala {

namespace {

void listInto(const std::string& folder, SubfolderListing listing, std::vector<std::string>& lines)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(paths::resolve(folder), error);
    // An error opening or advancing the iterator ends the listing silently, keeping the lines
    // already collected.
    for (const std::filesystem::directory_iterator end; !error && entries != end; entries.increment(error)) {
        const std::filesystem::directory_entry& entry = *entries;
        std::error_code notFolder;
        if (!entry.is_directory(notFolder))
            continue;
        const std::string name = entry.path().filename().string();
        if (listing == SubfolderListing::Names) {
            lines.push_back(name);
            continue;
        }
        lines.push_back(folder + name);
        // is_symlink stops the descent into linked folders, which could otherwise loop without
        // end.
        if (listing == SubfolderListing::Tree && !entry.is_symlink(notFolder))
            listInto(folder + name + "\\", listing, lines);
    }
}

}  // namespace

std::vector<std::string> ListSubdirectories(const std::string& folder, SubfolderListing listing)
{
    std::vector<std::string> lines;
    listInto(folder, listing, lines);
    return lines;
}

}  // namespace corvala
