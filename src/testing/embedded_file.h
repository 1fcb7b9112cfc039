#pragma once

#include "xbase/status.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace corvala {

// The path of a file named inside a sub-folder of a folder, through the platform path helper.
// Refused when the file name is empty, or either name is absolute (a leading separator or a drive
// letter) or climbs out with "..".
xbase::Result<std::filesystem::path> FileInsideFolder(const std::string& folder, std::string_view subfolder,
                                                      std::string_view fileName);

// Writes the file when it does not exist yet: first to a temporary file beside it, then renamed,
// so that a failed write leaves no partial file under the wanted name.
xbase::Status WriteFileWhenMissing(const std::filesystem::path& file, std::string_view bytes);

}  // namespace corvala
