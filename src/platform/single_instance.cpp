/*
 * Takes an exclusive lock on a per-user file named after the given name, once, in the constructor
 * and without waiting; callers read the outcome from the lock's state.
 */
#include "single_instance.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace corvala {

namespace {

std::filesystem::path lockFile(std::string_view name)
{
    const std::string file = std::string(name) + ".lock";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::filesystem::path(runtime) / file;
    std::error_code error;
    const auto temporary = std::filesystem::temp_directory_path(error);
    // When the temporary folder cannot be found, /tmp is used, so a lock path is always produced.
    return (error ? std::filesystem::path("/tmp") : temporary) / file;
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(std::string_view name)
    : lock_(lockFile(name), LockFile::Mode::Exclusive, LockFile::Wait::No, LockFile::Open::CreateIfMissing,
            LockFile::Access::ThisAccount)
{
}

}  // namespace corvala
