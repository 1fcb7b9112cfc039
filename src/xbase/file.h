#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace corvala::xbase {

// What tells one state of a file from another: which file it is, its size, and when its inode
// last changed. Every write, rename or change of mode sets that time to now, and no program can
// set it back, so a file whose stamp is unchanged has not been written since.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
    // True when this file's inode changed strictly before the other's.
    bool changedBefore(const FileStamp& other) const
    {
        return changedSeconds < other.changedSeconds ||
               (changedSeconds == other.changedSeconds && changedNanoseconds < other.changedNanoseconds);
    }
};

// One open file read and written at explicit offsets. Closed when the object goes.
class File {
public:
    enum class Mode { ReadOnly, ReadWrite, Create };

    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens an existing file for reading, or for reading and writing, or creates (and empties) one.
    static File open(const std::filesystem::path& path, Mode mode);

    bool isOpen() const { return descriptor_ >= 0; }
    // A handle of its own on the same open file; not open when none can be had.
    File duplicate() const;
    // The file's size in bytes; -1 when it cannot be had.
    std::int64_t size() const;
    // The file's stamp; nothing when it cannot be had.
    std::optional<FileStamp> stamp() const;
    // True when every byte of the span was read from the offset.
    bool readAt(std::uint64_t offset, std::span<char> bytes) const;
    // True when every byte was written at the offset.
    bool writeAt(std::uint64_t offset, std::span<const char> bytes) const;
    bool truncate(std::uint64_t size) const;
    // Forces the written bytes to the disk.
    bool sync() const;

    // Forces the folder's entries to the disk, so that files created, renamed or removed in it
    // stay so after a crash.
    static bool syncFolder(const std::filesystem::path& folder);

private:
    explicit File(int descriptor) : descriptor_(descriptor) {}

    int descriptor_ = -1;
};

}  // namespace corvala::xbase
