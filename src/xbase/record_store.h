#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace corvala::xbase {

class File;

// The records of an open table as stored in its .dbf file: record n (from 1) begins with its
// deletion flag, ' ' or '*'. Records live in pages of about 32 KiB; the pages of the records the
// file held at open are read from it when first touched, so that opening a large table costs
// what its first screen reads, not its size. A growing table never copies the records it
// already holds.
class RecordStore {
public:
    static constexpr char Live = ' ';
    static constexpr char Deleted = '*';

    explicit RecordStore(std::uint16_t recordLength = 1);

    std::uint16_t recordLength() const { return recordLength_; }
    std::uint32_t count() const { return count_; }

    // The file's records 1..count, starting at the byte offset, are read from it as needed. The
    // file must outlive the store or be replaced by assign().
    void readFrom(const File& file, std::uint64_t offset, std::uint32_t count);

    const char* record(std::uint32_t number) const { return locate(number); }
    char* record(std::uint32_t number) { return locate(number); }
    bool deleted(std::uint32_t number) const { return *record(number) == Deleted; }

    // Grows or shrinks to the count; new records' bytes are unset until written.
    void resize(std::uint32_t count);

    // All records back to back, as they stand in the file, and the reverse (which leaves
    // nothing to read from the file).
    std::vector<char> contiguous() const;
    void assign(const std::vector<char>& records);

private:
    char* locate(std::uint32_t number) const
    {
        const std::uint32_t index = number - 1;
        std::unique_ptr<char[]>& page = pages_[index / pageRecords_];
        if (!page)
            load(index / pageRecords_);
        return page.get() + static_cast<std::size_t>(index % pageRecords_) * recordLength_;
    }
    void load(std::size_t page) const;
    std::size_t pageBytes() const { return static_cast<std::size_t>(pageRecords_) * recordLength_; }

    std::uint16_t recordLength_;
    std::uint32_t pageRecords_;
    std::uint32_t count_ = 0;
    // Pages not yet read are empty; records past fileRecords_ are never read from the file.
    mutable std::vector<std::unique_ptr<char[]>> pages_;
    const File* file_ = nullptr;
    std::uint64_t fileOffset_ = 0;
    std::uint32_t fileRecords_ = 0;
};

}  // namespace corvala::xbase
