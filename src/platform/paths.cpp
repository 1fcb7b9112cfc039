/*
 * Turns the Windows-style paths the rest of the system writes into paths that find files on a
 * case-sensitive disk. normalize only rewrites the text. resolve normalizes first, then walks the
 * components and swaps each name for a matching directory entry. exists, isDirectory and
 * removeFile all go through resolve. Every filesystem error is caught in a std::error_code and
 * read as "not found" or "false", so none of these functions throws for a missing or unreadable
 * path.
 */
#include "paths.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace corvala::paths {

namespace fs = std::filesystem;

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool hasDriveLetter(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

// The entry of `directory` whose name equals `name` without regard to case, or empty.
std::string findEntryIgnoringCase(const fs::path& directory, const std::string& name)
{
    std::error_code error;
    // An empty directory means the working directory. A directory that cannot be read ends the
    // loop and yields the empty string, and the first match in iteration order wins.
    for (fs::directory_iterator it(directory.empty() ? fs::path(".") : directory, error), end;
         !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (equalsIgnoreCase(entry, name))
            return entry;
    }
    return {};
}

}  // namespace

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    // The four-iterator std::equal returns false when the lengths differ, so "ab" never equals
    // "abc".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string lowerCase(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool endsWithSeparator(std::string_view path)
{
    return !path.empty() && isSeparator(path.back());
}

std::string normalize(std::string_view path)
{
    if (hasDriveLetter(path)) {
        // "C:\dir" becomes "\dir" and then "/dir", and a bare "C:" is the root. "C:dir" becomes
        // the relative "dir".
        path.remove_prefix(2);
        if (path.empty())
            return "/";
    }
    std::string result;
    result.reserve(path.size());
    for (const char c : path) {
        if (isSeparator(c)) {
            // Separators are folded as they are copied: "a\\b//c\" becomes "a/b/c/". A leading
            // separator survives as "/".
            if (result.empty() || result.back() != '/')
                result.push_back('/');
        } else {
            result.push_back(c);
        }
    }
    return result;
}

fs::path resolve(std::string_view path)
{
    const std::string normalized = normalize(path);
    std::error_code error;
    // Most paths are written as they are on disk: one look settles them.
    if (!normalized.empty() && normalized.back() != '/' && fs::exists(normalized, error))
        return normalized;
    // Rebuilds from the root for absolute paths and from nothing for relative ones, because
    // relative_path below drops the root.
    fs::path result = !normalized.empty() && normalized.front() == '/' ? fs::path("/") : fs::path();
    bool stillOnDisk = true;
    for (const fs::path& component : fs::path(normalized).relative_path()) {
        const std::string name = component.string();
        if (name.empty())
            continue;
        // Once a component matches nothing, the directories after it cannot exist, so the rest is
        // appended as written without searching. "." and ".." are never matched. For example,
        // "/DATA/X.txt" with /data/x.txt on disk becomes "/data/x.txt".
        if (stillOnDisk && name != "." && name != ".." && !fs::exists(result / name, error)) {
            const std::string match = findEntryIgnoringCase(result, name);
            if (!match.empty()) {
                result /= match;
                continue;
            }
            stillOnDisk = false;
        }
        result /= name;
    }
    return result;
}

bool exists(std::string_view path)
{
    std::error_code error;
    return fs::exists(resolve(path), error);
}

bool isDirectory(std::string_view path)
{
    std::error_code error;
    return fs::is_directory(resolve(path), error);
}

bool removeFile(std::string_view path)
{
    std::error_code error;
    const fs::path target = resolve(path);
    // Only regular files are removed. A directory or a missing path gives false.
    return fs::is_regular_file(target, error) && fs::remove(target, error);
}

}  // namespace corvala::paths
