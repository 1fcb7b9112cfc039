#pragma once

#include "tag_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvala::xbase {

// The entries of one tag in key order, kept in chunks of bounded size so that inserting or
// removing one entry moves at most one chunk, however large the table. Entries that come from a
// tag file stay in it until their chunk is first looked into; a chunk that then turns out damaged
// reads as copies of its last entry and marks the entries damaged, for the tag to build them
// again from the records.
class TagEntries {
public:
    struct Position {
        std::size_t chunk = 0;
        std::size_t index = 0;
        bool operator==(const Position&) const = default;
    };

    // Replaces the contents with entries already in key order.
    void assign(const std::vector<TagEntry>& sorted);
    // Replaces the contents with those of the tag file, read chunk by chunk when needed.
    void assign(TagFile file);
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // True once a chunk of the tag file could not be read whole.
    bool damaged() const { return damaged_; }

    Position begin() const { return {0, 0}; }
    Position end() const { return {chunks_.size(), 0}; }
    // The position of the last entry; end() when empty.
    Position last() const;
    Position next(Position position) const;
    // The position before; end() before the first entry.
    Position previous(Position position) const;
    const TagEntry& at(Position position) const { return entriesOf(chunks_[position.chunk])[position.index]; }

    // The first position whose entry is not less than the probe, by less(entry).
    template <typename LessThanProbe>
    Position lowerBound(LessThanProbe less) const
    {
        const auto chunk = std::partition_point(chunks_.begin(), chunks_.end(),
                                                [&](const Chunk& c) { return less(lastOf(c)); });
        if (chunk == chunks_.end())
            return end();
        const std::vector<TagEntry>& entries = entriesOf(*chunk);
        const auto entry = std::partition_point(entries.begin(), entries.end(), less);
        return {static_cast<std::size_t>(chunk - chunks_.begin()), static_cast<std::size_t>(entry - entries.begin())};
    }

    void insert(Position position, const TagEntry& entry);
    void erase(Position position);

    // The chunks in order, each read from the tag file if it was not yet.
    std::size_t chunkCount() const { return chunks_.size(); }
    const std::vector<TagEntry>& chunk(std::size_t index) const { return entriesOf(chunks_[index]); }

private:
    static constexpr std::size_t ChunkCapacity = 1024;

    struct Chunk {
        mutable std::vector<TagEntry> entries;
        // Until read: where the chunk stands in the tag file, and its size and last entry.
        mutable std::optional<std::size_t> stored;
        std::uint32_t storedSize = 0;
        TagEntry storedLast;
    };

    static std::size_t sizeOf(const Chunk& chunk) { return chunk.stored ? chunk.storedSize : chunk.entries.size(); }
    static const TagEntry& lastOf(const Chunk& chunk) { return chunk.stored ? chunk.storedLast : chunk.entries.back(); }
    const std::vector<TagEntry>& entriesOf(const Chunk& chunk) const;
    std::vector<TagEntry>& entriesOf(Chunk& chunk);

    std::vector<Chunk> chunks_;
    std::size_t size_ = 0;
    std::optional<TagFile> file_;
    mutable bool damaged_ = false;
};

}  // namespace corvala::xbase
