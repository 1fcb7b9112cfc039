#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace corvala::xbase {

// The records of an open table as stored in its .dbf file, held in memory: record n (from 1)
// begins with its deletion flag, ' ' or '*'. Records live in pages of fixed size, so that a
// growing table never copies the records it already holds.
class RecordStore {
public:
    static constexpr char Live = ' ';
    static constexpr char Deleted = '*';
    static constexpr std::uint32_t PageRecords = 4096;

    explicit RecordStore(std::uint16_t recordLength = 1) : recordLength_(recordLength) {}

    std::uint16_t recordLength() const { return recordLength_; }
    std::uint32_t count() const { return count_; }

    const char* record(std::uint32_t number) const { return locate(number); }
    char* record(std::uint32_t number) { return locate(number); }
    bool deleted(std::uint32_t number) const { return *record(number) == Deleted; }

    // Grows or shrinks to the count; new records' bytes are unset until written.
    void resize(std::uint32_t count);
    // The bytes of the records first..first+span, for filling the store page by page.
    std::size_t pageCount() const { return pages_.size(); }
    std::span<char> page(std::size_t index);

    // All records back to back, as they stand in the file, and the reverse.
    std::vector<char> contiguous() const;
    void assign(const std::vector<char>& records);

private:
    char* locate(std::uint32_t number) const
    {
        const std::uint32_t index = number - 1;
        return pages_[index / PageRecords].get() + static_cast<std::size_t>(index % PageRecords) * recordLength_;
    }

    std::uint16_t recordLength_;
    std::uint32_t count_ = 0;
    std::vector<std::unique_ptr<char[]>> pages_;
};

}  // namespace corvala::xbase
