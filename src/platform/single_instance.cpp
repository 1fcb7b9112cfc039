#include "single_instance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace corvala {

namespace {

std::string lockFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return runtime;
    std::error_code error;
    const auto temporary = std::filesystem::temp_directory_path(error);
    return error ? std::string("/tmp") : temporary.string();
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(std::string_view name)
{
    const std::string lockFile = lockFolder() + "/" + std::string(name) + ".lock";
    descriptor_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor_ < 0)
        return;
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0)
        state_ = State::Acquired;
    else
        state_ = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

}  // namespace corvala
