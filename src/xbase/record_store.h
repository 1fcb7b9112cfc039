#pragma once

#include <cstdint>
#include <vector>

namespace corvala::xbase {

// The records of an open table as stored in its .dbf file, held in memory: record n (from 1)
// begins with its deletion flag, ' ' or '*'.
class RecordStore {
public:
    static constexpr char Live = ' ';
    static constexpr char Deleted = '*';

    explicit RecordStore(std::uint16_t recordLength = 1) : recordLength_(recordLength) {}

    std::uint16_t recordLength() const { return recordLength_; }
    std::uint32_t count() const { return static_cast<std::uint32_t>(bytes_.size() / recordLength_); }

    const char* record(std::uint32_t number) const { return bytes_.data() + offsetOf(number); }
    char* record(std::uint32_t number) { return bytes_.data() + offsetOf(number); }
    bool deleted(std::uint32_t number) const { return *record(number) == Deleted; }

    void resize(std::uint32_t count) { bytes_.resize(static_cast<std::size_t>(count) * recordLength_, Live); }
    std::vector<char>& bytes() { return bytes_; }
    const std::vector<char>& bytes() const { return bytes_; }

private:
    std::size_t offsetOf(std::uint32_t number) const { return static_cast<std::size_t>(number - 1) * recordLength_; }

    std::uint16_t recordLength_;
    std::vector<char> bytes_;
};

}  // namespace corvala::xbase
