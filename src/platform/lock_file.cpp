#include "lock_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvala {

namespace {

// Every account that shares a folder locks the same file: it is created writable by all of them
// (as far as the umask allows), and opened for reading only where the account may not write it.
int openLockFile(const std::filesystem::path& file, LockFile::Open open, LockFile::Access access)
{
    const int create = open == LockFile::Open::CreateIfMissing ? O_CREAT : 0;
    const mode_t permissions = access == LockFile::Access::AllAccounts ? 0666 : 0600;
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CLOEXEC | create, permissions);
    if (descriptor >= 0 || (errno != EACCES && errno != EROFS))
        return descriptor;
    return ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
}

int lockOperation(LockFile::Mode mode, LockFile::Wait wait)
{
    return (mode == LockFile::Mode::Exclusive ? LOCK_EX : LOCK_SH) | (wait == LockFile::Wait::No ? LOCK_NB : 0);
}

}  // namespace

LockFile::LockFile(const std::filesystem::path& file, Mode mode, Wait wait, Open open, Access access)
{
    descriptor_ = openLockFile(file, open, access);
    if (descriptor_ < 0) {
        error_ = file.string() + ": " + std::strerror(errno);
        return;
    }
    int result = 0;
    do
        result = ::flock(descriptor_, lockOperation(mode, wait));
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::Acquired;
    } else if (errno == EWOULDBLOCK) {
        state_ = State::HeldElsewhere;
    } else {
        error_ = file.string() + ": " + std::strerror(errno);
    }
}

LockFile::~LockFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

bool LockFile::writeNote(std::string_view text) const
{
    if (!acquired())
        return false;
    // Written over the old note and then cut to its length: emptying the file first would make
    // the file system give its block back and take a new one, which is slow.
    return ::pwrite(descriptor_, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) &&
           ::ftruncate(descriptor_, static_cast<off_t>(text.size())) == 0;
}

std::string LockFile::readNote() const
{
    if (descriptor_ < 0)
        return {};
    char buffer[512];
    const ssize_t count = ::pread(descriptor_, buffer, sizeof buffer, 0);
    return count > 0 ? std::string(buffer, static_cast<std::size_t>(count)) : std::string();
}

}  // namespace corvala
