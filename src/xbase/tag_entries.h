#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace corvala::xbase {

// One record in a tag: its numeric key (unused for character keys, which are read from the
// record itself) and its record number.
struct TagEntry {
    double number = 0;
    std::uint32_t record = 0;
};

// The entries of one tag in key order, kept in chunks of bounded size so that inserting or
// removing one entry moves at most one chunk, however large the table.
class TagEntries {
public:
    struct Position {
        std::size_t chunk = 0;
        std::size_t index = 0;
        bool operator==(const Position&) const = default;
    };

    // Replaces the contents with entries already in key order.
    void assign(const std::vector<TagEntry>& sorted);
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    Position begin() const { return {0, 0}; }
    Position end() const { return {chunks_.size(), 0}; }
    // The position of the last entry; end() when empty.
    Position last() const;
    Position next(Position position) const;
    // The position before; end() before the first entry.
    Position previous(Position position) const;
    const TagEntry& at(Position position) const { return chunks_[position.chunk][position.index]; }

    // The first position whose entry is not less than the probe, by less(entry).
    template <typename LessThanProbe>
    Position lowerBound(LessThanProbe less) const
    {
        const auto chunk = std::partition_point(chunks_.begin(), chunks_.end(),
                                                [&](const std::vector<TagEntry>& c) { return less(c.back()); });
        if (chunk == chunks_.end())
            return end();
        const auto entry = std::partition_point(chunk->begin(), chunk->end(), less);
        return {static_cast<std::size_t>(chunk - chunks_.begin()), static_cast<std::size_t>(entry - chunk->begin())};
    }

    void insert(Position position, const TagEntry& entry);
    void erase(Position position);

private:
    static constexpr std::size_t ChunkCapacity = 1024;

    std::vector<std::vector<TagEntry>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace corvala::xbase
