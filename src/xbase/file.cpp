/*
 * File owns one POSIX descriptor: the destructor closes it, and moving leaves -1 in the source.
 * All reads and writes go through `pread` and `pwrite` at explicit offsets, so no method uses or
 * moves the file position. Because of that, handles made by `duplicate` do not disturb each other
 * even though they share one open file.
 */
#include "file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace corvala::xbase {

File::~File()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

// The source is left at -1, so its destructor closes nothing.
File::File(File&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

File& File::operator=(File&& other) noexcept
{
    // Without this check, a self-move would close the descriptor it then keeps.
    if (this != &other) {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

File File::open(const std::filesystem::path& path, Mode mode)
{
    // O_CLOEXEC keeps the descriptor out of any program this process later executes.
    int flags = O_RDWR | O_CLOEXEC;
    // Create empties an existing file. The 0644 mode applies only when the file is made, and is
    // narrowed by the process umask.
    if (mode == Mode::Create)
        flags |= O_CREAT | O_TRUNC;
    else if (mode == Mode::ReadOnly)
        flags = O_RDONLY | O_CLOEXEC;
    // A failed `open` returns -1, which leaves the File not open.
    return File(::open(path.c_str(), flags, 0644));
}

File File::duplicate() const
{
    // F_DUPFD_CLOEXEC gives the copy close-on-exec as well.
    return File(descriptor_ < 0 ? -1 : ::fcntl(descriptor_, F_DUPFD_CLOEXEC, 0));
}

std::int64_t File::size() const
{
    struct stat status {};
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0)
        return -1;
    return status.st_size;
}

std::optional<FileStamp> File::stamp() const
{
    struct stat status {};
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0)
        return std::nullopt;
    // `st_ctim` is the inode change time that `FileStamp` compares.
    return FileStamp{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                     static_cast<std::uint64_t>(status.st_size), static_cast<std::int64_t>(status.st_ctim.tv_sec),
                     static_cast<std::int64_t>(status.st_ctim.tv_nsec)};
}

namespace {

// Repeats a positioned read or write until every byte is through; false on failure or end of file.
template <typename Transfer>
bool transferAll(std::size_t size, Transfer transfer)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = transfer(done);
        // A call interrupted by a signal is retried.
        if (count < 0 && errno == EINTR)
            continue;
        // A zero count is end of file for a read, so reading past the end reports failure instead
        // of a short read.
        if (count <= 0)
            return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace

bool File::readAt(std::uint64_t offset, std::span<char> bytes) const
{
    return transferAll(bytes.size(), [&](std::size_t done) {
        return ::pread(descriptor_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    });
}

bool File::writeAt(std::uint64_t offset, std::span<const char> bytes) const
{
    return transferAll(bytes.size(), [&](std::size_t done) {
        return ::pwrite(descriptor_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    });
}

bool File::truncate(std::uint64_t size) const
{
    return ::ftruncate(descriptor_, static_cast<off_t>(size)) == 0;
}

bool File::sync() const
{
    return ::fsync(descriptor_) == 0;
}

bool File::syncFolder(const std::filesystem::path& folder)
{
    // A directory can be opened read-only and `fsync`ed. An empty path means the current
    // directory.
    const File directory(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return directory.isOpen() && directory.sync();
}

}  // namespace corvala::xbase
