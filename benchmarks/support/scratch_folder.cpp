/*
 * Makes a uniquely named folder with mkdtemp and removes it with its contents on destruction.
 */
#include "scratch_folder.h"

#include <cstdlib>
#include <system_error>

namespace corvala::benchmarks {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& prefix)
{
    std::error_code noTemporaryFolder;
    const fs::path temporary = fs::temp_directory_path(noTemporaryFolder);
    // An empty path makes ok() false.
    if (noTemporaryFolder)
        return;
    std::string pattern = (temporary / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the six X's in place, hence the writable buffer.
    if (mkdtemp(pattern.data()))
        path_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // Errors are ignored so the destructor cannot throw.
    std::error_code ignored;
    if (!path_.empty())
        fs::remove_all(path_, ignored);
}

}  // namespace corvala::benchmarks
