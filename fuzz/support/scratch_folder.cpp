/*
 * Makes a fresh folder for one fuzz input, writes that input's files into it, and removes the
 * folder with its contents when the object dies.
 */
#include "scratch_folder.h"

#include "require.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdlib.h>

namespace corvala::fuzz {

ScratchFolder::ScratchFolder()
{
    // mkdtemp replaces the trailing XXXXXX in place with unique characters and creates the folder,
    // so the pattern string becomes the real path; failure aborts the run.
    std::string pattern = (std::filesystem::temp_directory_path() / "corvala-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("cannot create a scratch folder");
        std::abort();
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, error);
}

std::filesystem::path ScratchFolder::write(const std::string& name, std::string_view bytes) const
{
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed write shows up on flush and stops the run, so no input runs with a partly written
    // file.
    Require(static_cast<bool>(out.flush()), "the scratch folder takes the input's files");
    return file;
}

}  // namespace corvala::fuzz
