/*
 * Keeps the free blocks of a memo file as runs indexed twice: by first block, so neighbours can be
 * merged, and by length, so a fitting run can be chosen. map finds the runs by sweeping the named
 * extents in block order. take hands out a run or grows the end. release gives runs back, merged
 * with their neighbours, but only once map has run.
 */
#include "memo_space.h"

#include "field_text.h"

#include <algorithm>
#include <iterator>

namespace corvala::xbase {

void MemoSpace::map(std::vector<MemoExtent> used)
{
    const auto byFirst = [](const MemoExtent& a, const MemoExtent& b) { return a.first < b.first; };
    // Extents already in block order skip the sort.
    if (!std::is_sorted(used.begin(), used.end(), byFirst))
        std::sort(used.begin(), used.end(), byFirst);
    free_.clear();
    bySize_.clear();
    // Example: first_ 8, end_ 20, extents {8,3}, {11,2}, {15,5}. Reach goes to 11, then 13. The
    // gap 13–14 becomes a run of 2, and reach goes to 20, leaving no tail.
    std::uint32_t reach = first_;  // the block after every memo seen so far
    std::optional<std::uint32_t> reachedBy;
    for (const MemoExtent& extent : used) {
        // Empty extents and ones starting outside the file's blocks name nothing to map; one
        // running past the end is cut at end_ below.
        if (extent.blocks == 0 || extent.first < first_ || extent.first >= end_)
            continue;
        const auto last = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{extent.first} + extent.blocks, end_));
        if (extent.first < reach) {
            // Two records name the same blocks: giving either back would hand the other's memo out.
            keep(extent.first);
            // reachedBy is the extent that pushed reach past this one's first block, so both sides
            // of the overlap are kept.
            if (reachedBy)
                keep(*reachedBy);
        } else if (extent.first > reach) {
            addRun(reach, extent.first - reach);
        }
        // An extent lying wholly inside an earlier one leaves reach and reachedBy as they are.
        if (last > reach) {
            reach = last;
            reachedBy = extent.first;
        }
    }
    // The blocks after the last memo, up to the end, are free too.
    if (reach < end_)
        addRun(reach, end_ - reach);
    mapped_ = true;
}

std::optional<std::uint32_t> MemoSpace::take(std::uint32_t blocks)
{
    if (blocks == 0)
        return std::nullopt;
    // The shortest run that holds them, the first of equals: an exact fit leaves no splinter.
    if (const auto best = bySize_.lower_bound({blocks, 0}); best != bySize_.end()) {
        const auto [length, first] = *best;
        removeRun(free_.find(first));
        // Example: taking 4 from a run of 5 at block 10 returns 10 and leaves a run of 1 at 14.
        if (length > blocks)
            addRun(first + blocks, length - blocks);
        return first;
    }
    // No run is long enough. A free run that ends at end_ is grown past the end, rather than left
    // stranded behind the new memo.
    std::uint32_t start = end_;
    if (!free_.empty()) {
        const auto last = std::prev(free_.end());
        if (std::uint64_t{last->first} + last->second == end_)
            start = last->first;
    }
    // The new end must stay a 32-bit block number.
    if (std::uint64_t{start} + blocks > UINT32_MAX)
        return std::nullopt;
    // That tail run now belongs to the new memo.
    if (const auto last = free_.find(start); last != free_.end())
        removeRun(last);
    end_ = start + blocks;
    return start;
}

void MemoSpace::release(MemoExtent extent)
{
    const std::uint64_t last = std::uint64_t{extent.first} + extent.blocks;
    // last is 64-bit so that first plus blocks cannot wrap before it is compared with end_.
    if (!mapped_ || extent.blocks == 0 || extent.first < first_ || last > end_ || kept_.contains(extent.first))
        return;
    auto next = free_.lower_bound(extent.first);
    // A free run starting inside the extent means it is partly free already, so it is left alone
    // rather than counted twice.
    if (next != free_.end() && next->first < last)
        return;
    std::uint32_t first = extent.first;
    std::uint32_t length = extent.blocks;
    if (next != free_.begin()) {
        const auto previous = std::prev(next);
        const std::uint64_t previousEnd = std::uint64_t{previous->first} + previous->second;
        if (previousEnd > extent.first)
            return;
        // Adjacent runs are merged so a later take can find the longer run, and so at most one run
        // ends at end_.
        if (previousEnd == extent.first) {
            first = previous->first;
            length += previous->second;
            removeRun(previous);
        }
    }
    if (next != free_.end() && next->first == last) {
        length += next->second;
        removeRun(next);
    }
    addRun(first, length);
}

void MemoSpace::addRun(std::uint32_t first, std::uint32_t length)
{
    free_.emplace(first, length);
    bySize_.emplace(length, first);
}

void MemoSpace::removeRun(Runs::iterator run)
{
    // bySize_ is erased first, while the iterator still gives the run's first block and length.
    bySize_.erase({run->second, run->first});
    free_.erase(run);
}

std::uint64_t MemoSpace::freeBlocks() const
{
    std::uint64_t blocks = 0;
    // Runs are summed in 64 bits on each call.
    for (const auto& run : free_)
        blocks += run.second;
    return blocks;
}

std::optional<std::uint32_t> MemoBlockOf(std::string_view fieldText)
{
    const auto block = MemoBlockNumber(fieldText);
    // Block 0 starts at offset 0, inside the 512-byte header, so it never names a memo.
    return block && *block != 0 ? block : std::nullopt;
}

std::vector<std::uint32_t> MemoBlocksNamed(const RecordStore& records, const std::vector<FieldLayout>& fields)
{
    std::vector<std::uint32_t> blocks;
    // Records number from 1. Deleted ones are not skipped, and a block named twice is listed
    // twice, so that map sees the overlap and keeps it.
    for (std::uint32_t record = 1; record <= records.count(); ++record)
        for (const FieldLayout& field : fields)
            if (field.type == 'M')
                if (const auto block = MemoBlockOf({records.record(record) + field.offset, field.length}))
                    blocks.push_back(*block);
    return blocks;
}

}  // namespace corvala::xbase
