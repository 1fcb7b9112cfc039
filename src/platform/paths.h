#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Paths in this system are written the Windows way: backslashes, sometimes doubled separators,
// sometimes a drive letter, and file names whose letter case differs from the files on disk.
// Every file access goes through these helpers so that such a path finds the file it means.
namespace corvala::paths {

// Backslashes become slashes, runs of separators fold into one and a leading drive letter
// ("C:") is dropped. Nothing is looked up on disk.
std::string normalize(std::string_view path);

// The normalized path with each component matched against the directory entries: the exact
// name when it exists, otherwise the first entry equal to it without regard to letter case.
// Components that match nothing are kept as written, so the result also names files to create.
std::filesystem::path resolve(std::string_view path);

bool exists(std::string_view path);
bool isDirectory(std::string_view path);

// Removes the file the path resolves to; true when a file was removed.
bool removeFile(std::string_view path);

// True when the text ends in a path separator of either kind.
bool endsWithSeparator(std::string_view path);

// ASCII letter-case-insensitive comparison, as Windows compares file, section and key names.
bool equalsIgnoreCase(std::string_view a, std::string_view b);
// The name with its ASCII letters in lower case: one key for names that compare equal so.
std::string lowerCase(std::string name);

}  // namespace corvala::paths
