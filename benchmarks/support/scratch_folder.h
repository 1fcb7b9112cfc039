#pragma once

#include <filesystem>
#include <string>

namespace corvala::benchmarks {

// A folder of its own in the temporary folder ($TMPDIR, else /tmp), removed with everything in it
// when the object goes. A benchmark program makes one in main() and hands its path to what needs
// it, so the folder outlives every file written into it and goes however the run ends normally.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // False when the folder could not be made; the path is empty then.
    bool ok() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace corvala::benchmarks
