#include "tag_entries.h"

namespace corvala::xbase {

void TagEntries::assign(const std::vector<TagEntry>& sorted)
{
    chunks_.clear();
    constexpr std::size_t fill = ChunkCapacity / 2;
    for (std::size_t at = 0; at < sorted.size(); at += fill) {
        const std::size_t stop = std::min(sorted.size(), at + fill);
        chunks_.emplace_back(sorted.begin() + static_cast<std::ptrdiff_t>(at),
                             sorted.begin() + static_cast<std::ptrdiff_t>(stop));
        chunks_.back().reserve(ChunkCapacity);
    }
    size_ = sorted.size();
}

TagEntries::Position TagEntries::last() const
{
    if (chunks_.empty())
        return end();
    return {chunks_.size() - 1, chunks_.back().size() - 1};
}

TagEntries::Position TagEntries::next(Position position) const
{
    if (position.chunk >= chunks_.size())
        return end();
    if (++position.index < chunks_[position.chunk].size())
        return position;
    return {position.chunk + 1, 0};
}

TagEntries::Position TagEntries::previous(Position position) const
{
    if (position.index > 0)
        return {position.chunk, position.index - 1};
    if (position.chunk == 0)
        return end();
    return {position.chunk - 1, chunks_[position.chunk - 1].size() - 1};
}

void TagEntries::insert(Position position, const TagEntry& entry)
{
    if (chunks_.empty()) {
        chunks_.emplace_back().reserve(ChunkCapacity);
        position = {0, 0};
    } else if (position.chunk == chunks_.size()) {
        position = {chunks_.size() - 1, chunks_.back().size()};
    }
    auto& chunk = chunks_[position.chunk];
    chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(position.index), entry);
    ++size_;
    if (chunk.size() < ChunkCapacity)
        return;
    // A full chunk splits in two halves.
    std::vector<TagEntry> upper(chunk.begin() + ChunkCapacity / 2, chunk.end());
    upper.reserve(ChunkCapacity);
    chunk.resize(ChunkCapacity / 2);
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(position.chunk) + 1, std::move(upper));
}

void TagEntries::erase(Position position)
{
    auto& chunk = chunks_[position.chunk];
    chunk.erase(chunk.begin() + static_cast<std::ptrdiff_t>(position.index));
    --size_;
    if (chunk.empty())
        chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(position.chunk));
}

}  // namespace corvala::xbase
