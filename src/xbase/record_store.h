#pragma once

#include "file.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace corvala::xbase {

// The records of an open table as stored in its .dbf file: record n (from 1) begins with its
// deletion flag, ' ' or '*'. Records are read from the file in pages of about 32 KiB when first
// touched, so that opening a large table costs what its first screen reads, not its size; the
// pages read are kept, up to a few MiB, and let go together beyond that, since every record the
// table writes is in the file before it is here. A walk over a large table thus holds a few
// pages at a time, not the table.
class RecordStore {
public:
    static constexpr char Live = ' ';
    static constexpr char Deleted = '*';

    explicit RecordStore(std::uint16_t recordLength = 1);

    std::uint16_t recordLength() const { return recordLength_; }
    std::uint32_t count() const { return count_; }

    // The file's records 1..count, from the byte offset on. The store takes a handle of its own
    // on the file, so that the records stay readable whatever becomes of the table's handle.
    // False when it cannot have one; the store then holds no records.
    bool readFrom(const File& file, std::uint64_t offset, std::uint32_t count);

    // The record's bytes; valid until the next trim().
    const char* record(std::uint32_t number) const
    {
        const std::uint32_t index = number - 1;
        const std::unique_ptr<char[]>& page = pages_[index / pageRecords_];
        if (!page)
            load(index / pageRecords_);
        return page.get() + static_cast<std::size_t>(index % pageRecords_) * recordLength_;
    }
    bool deleted(std::uint32_t number) const { return *record(number) == Deleted; }

    // The record's bytes as just written into the file; a record past the last adds to the count.
    void written(std::uint32_t number, const char* bytes);
    // Lets go of the pages read when they hold more than the store keeps between uses. No
    // record's bytes may be held across.
    void trim();

    // All records back to back, as they stand in the file.
    std::vector<char> contiguous() const;

private:
    void load(std::size_t page) const;
    std::size_t pageBytes() const { return static_cast<std::size_t>(pageRecords_) * recordLength_; }

    std::uint16_t recordLength_;
    std::uint32_t pageRecords_;
    std::uint32_t count_ = 0;
    File file_;
    std::uint64_t offset_ = 0;
    // Pages not read yet, or let go, are empty.
    mutable std::vector<std::unique_ptr<char[]>> pages_;
    mutable std::size_t pagesRead_ = 0;
};

}  // namespace corvala::xbase
