#pragma once

#include "dbf_header.h"
#include "record_store.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace corvala::xbase {

// The blocks of one memo: the first and how many it spans.
struct MemoExtent {
    std::uint32_t first = 0;
    std::uint32_t blocks = 0;
};

// Which blocks of a memo file new memos may take. A memo goes into free blocks, the record is
// written to name it, and only then are the blocks of the memo it replaced given back; so a
// process killed at any moment leaves every record naming a whole memo, old or new.
//
// Free blocks are known from the memos replaced while the table is open and, once mapped against
// every block the records name (deleted records included, since they can be recalled), from the
// gaps earlier writers left. A memo that overlaps another, or whose header cannot be read when
// mapped, is never given back: its blocks may belong to another record's memo. Block arithmetic
// only; MemoFile reads and writes.
class MemoSpace {
public:
    MemoSpace(std::uint32_t firstBlock, std::uint32_t endBlock) : first_(firstBlock), end_(endBlock) {}

    // The block after the last one in use or free: where the file ends.
    std::uint32_t end() const { return end_; }
    bool mapped() const { return mapped_; }

    // Every block between the first and the end that no used extent covers becomes free.
    void map(std::vector<MemoExtent> used);
    // The memo at this block is never given back.
    void keep(std::uint32_t block) { kept_.insert(block); }

    // The first of that many blocks taken for a new memo: the smallest free run that holds them,
    // else the free run that reaches the end, extended, else new blocks at the end. Nothing when
    // the blocks would pass the largest block number.
    std::optional<std::uint32_t> take(std::uint32_t blocks);
    // Gives back the blocks of a memo no record names any more. Ignored unless the space is
    // mapped and the blocks lie inside the file, are not kept and are not free already.
    void release(MemoExtent extent);

    std::uint64_t freeBlocks() const;

private:
    using Runs = std::map<std::uint32_t, std::uint32_t>;

    void addRun(std::uint32_t first, std::uint32_t length);
    void removeRun(Runs::iterator run);

    std::uint32_t first_;
    std::uint32_t end_;
    bool mapped_ = false;
    Runs free_;                                                 // first block of a free run → its length
    std::set<std::pair<std::uint32_t, std::uint32_t>> bySize_;  // the same runs as (length, first block)
    std::set<std::uint32_t> kept_;
};

// The block a memo field names; nothing when it is blank, zero or not a number.
std::optional<std::uint32_t> MemoBlockOf(std::string_view fieldText);

// Every block that a memo field of a record names, records marked deleted included.
std::vector<std::uint32_t> MemoBlocksNamed(const RecordStore& records, const std::vector<FieldLayout>& fields);

}  // namespace corvala::xbase
