#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace corvala::fuzz {

// A private folder under the temporary directory for the files of one input, removed with
// everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file below the folder (folders created as needed) and returns its path.
    std::filesystem::path write(const std::string& name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

}  // namespace corvala::fuzz
