/*
 * Keeps a tag's entries in key order as a list of chunks, each filled either from a sorted vector
 * or lazily from a TagFile. A chunk from the file holds only its stored index, size and last entry
 * until entriesOf reads it; from then on it lives in memory like any other. sizeOf and lastOf let
 * positioning and lowerBound work without reading a chunk. Positions are (chunk, index) pairs,
 * with end() one chunk past the last. insert splits a chunk that reaches ChunkCapacity and erase
 * drops a chunk that empties, so chunks stay non-empty.
 */
#include "tag_entries.h"

#include <utility>

namespace corvala::xbase {

void TagEntries::assign(const std::vector<TagEntry>& sorted)
{
    chunks_.clear();
    file_.reset();
    damaged_ = false;
    // Chunks start half full, leaving room to grow before insert splits them; 2500 sorted entries
    // become chunks of 512, 512, 512, 512 and 452.
    constexpr std::size_t fill = ChunkCapacity / 2;
    for (std::size_t at = 0; at < sorted.size(); at += fill) {
        const std::size_t stop = std::min(sorted.size(), at + fill);
        Chunk& chunk = chunks_.emplace_back();
        chunk.entries.assign(sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.begin() + static_cast<std::ptrdiff_t>(stop));
        // Reserving the full capacity up front keeps later inserts into this chunk from
        // reallocating until it splits.
        chunk.entries.reserve(ChunkCapacity);
    }
    size_ = sorted.size();
}

void TagEntries::assign(TagFile file)
{
    chunks_.clear();
    damaged_ = false;
    size_ = 0;
    const std::vector<TagFile::Chunk>& stored = file.chunks();
    // Every chunk starts unread, with empty entries and only the directory's count and last entry
    // copied, so size_ is known without reading any entry.
    chunks_.resize(stored.size());
    for (std::size_t index = 0; index < stored.size(); ++index) {
        chunks_[index].stored = index;
        chunks_[index].storedSize = stored[index].count;
        chunks_[index].storedLast = stored[index].last;
        size_ += stored[index].count;
    }
    // stored refers into the file's own directory, so the file is moved in only after the loop has
    // finished reading it.
    file_ = std::move(file);
}

const std::vector<TagEntry>& TagEntries::entriesOf(const Chunk& chunk) const
{
    // A chunk that never came from the file, or was already read, is answered from memory.
    if (!chunk.stored)
        return chunk.entries;
    auto entries = file_->read(file_->chunks()[*chunk.stored]);
    // A chunk that fails to read becomes storedSize copies of its last entry, which keeps the size
    // and last key that positions and lowerBound already relied on.
    if (!entries) {
        damaged_ = true;
        entries.emplace(chunk.storedSize, chunk.storedLast);
    }
    chunk.entries = std::move(*entries);
    chunk.entries.reserve(ChunkCapacity);
    // Clearing stored makes the chunk in-memory from now on, whether the read succeeded or not, so
    // each chunk is read from the file at most once.
    chunk.stored.reset();
    return chunk.entries;
}

std::vector<TagEntry>& TagEntries::entriesOf(Chunk& chunk)
{
    // The const form loads the chunk into its mutable entries; this form then hands those same
    // entries out for change.
    std::as_const(*this).entriesOf(std::as_const(chunk));
    return chunk.entries;
}

TagEntries::Position TagEntries::last() const
{
    if (chunks_.empty())
        return end();
    // Relies on no chunk being empty; sizeOf gives the last index without reading the chunk.
    return {chunks_.size() - 1, sizeOf(chunks_.back()) - 1};
}

TagEntries::Position TagEntries::next(Position position) const
{
    if (position.chunk >= chunks_.size())
        return end();
    // Stepping past a chunk's last entry moves to index 0 of the next chunk, which past the last
    // chunk equals end().
    if (++position.index < sizeOf(chunks_[position.chunk]))
        return position;
    return {position.chunk + 1, 0};
}

TagEntries::Position TagEntries::previous(Position position) const
{
    if (position.index > 0)
        return {position.chunk, position.index - 1};
    if (position.chunk == 0)
        return end();
    return {position.chunk - 1, sizeOf(chunks_[position.chunk - 1]) - 1};
}

void TagEntries::insert(Position position, const TagEntry& entry)
{
    if (chunks_.empty()) {
        chunks_.emplace_back().entries.reserve(ChunkCapacity);
        position = {0, 0};
    } else if (position.chunk == chunks_.size()) {
        position = {chunks_.size() - 1, sizeOf(chunks_.back())};
    }
    std::vector<TagEntry>& entries = entriesOf(chunks_[position.chunk]);
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(position.index), entry);
    ++size_;
    // Reaching 1024 entries leaves 512 here and moves the upper 512 into a new chunk placed right
    // after, so key order holds across chunks.
    if (entries.size() < ChunkCapacity)
        return;
    // A full chunk splits in two halves.
    Chunk upper;
    upper.entries.assign(entries.begin() + ChunkCapacity / 2, entries.end());
    upper.entries.reserve(ChunkCapacity);
    entries.resize(ChunkCapacity / 2);
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(position.chunk) + 1, std::move(upper));
}

void TagEntries::erase(Position position)
{
    std::vector<TagEntry>& entries = entriesOf(chunks_[position.chunk]);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position.index));
    --size_;
    // Removing an emptied chunk keeps last() and previous() from ever computing an index in a
    // chunk of size zero.
    if (entries.empty())
        chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(position.chunk));
}

}  // namespace corvala::xbase
