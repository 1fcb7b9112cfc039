/*
 * `SortByKey` wraps each record number in an Item, and `KeySorter` orders the Items by the eight
 * key bytes at the current depth read as one big-endian integer. Each run of equal prefixes is
 * then sorted again eight bytes deeper, until the whole key width is covered. The sorted record
 * numbers are then copied back. The radix path is stable and the comparison path breaks ties by
 * record number, so equal keys keep their ascending input order.
 */
#include "key_sort.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace corvala::xbase {

namespace {

// A record and eight bytes of its key from some depth on, the first byte most significant.
struct Item {
    // Bytes past the end of the key are zero, so all keys of the same width compare correctly.
    std::uint64_t prefix;
    std::uint32_t record;
};

// Below this many items a comparison sort is quicker than counting.
constexpr std::size_t RadixThreshold = 64;

class KeySorter {
public:
    // The store is held by reference and must outlive the sorter.
    KeySorter(const RecordStore& store, std::uint32_t offset, std::size_t width)
        : store_(store), offset_(offset), width_(width)
    {
    }

    void sort(std::span<Item> items, std::size_t depth)
    {
        for (Item& item : items)
            item.prefix = prefixAt(item.record, depth);
        sortByPrefix(items);
        // When depth + 8 reaches the width, the prefix covered the rest of the key, so equal
        // prefixes mean equal keys. With width 0, every prefix is 0 and the order is left as
        // given.
        if (depth + sizeof(std::uint64_t) >= width_)
            return;
        // Records whose eight bytes tie are ordered by the bytes that follow.
        for (std::size_t start = 0; start < items.size();) {
            std::size_t stop = start + 1;
            while (stop < items.size() && items[stop].prefix == items[start].prefix)
                ++stop;
            if (stop - start > 1)
                sort(items.subspan(start, stop - start), depth + sizeof(std::uint64_t));
            start = stop;
        }
    }

private:
    std::uint64_t prefixAt(std::uint32_t record, std::size_t depth) const
    {
        const auto* key = reinterpret_cast<const unsigned char*>(store_.record(record)) + offset_ + depth;
        // For example, with width 10 at depth 8, two bytes 'A' and 'B' remain. The prefix is
        // 0x4142, shifted left 48 bits to 0x4142000000000000.
        const std::size_t count = std::min(width_ - depth, sizeof(std::uint64_t));
        std::uint64_t prefix = 0;
        for (std::size_t i = 0; i < count; ++i)
            prefix = prefix << 8 | key[i];
        return prefix << 8 * (sizeof(std::uint64_t) - count);
    }

    // A stable sort by prefix, byte by byte from the least significant; a byte that all items
    // share costs no pass.
    void sortByPrefix(std::span<Item> items)
    {
        if (items.size() < RadixThreshold) {
            // The record number breaks ties, so this path gives the same order as the stable radix
            // path does with ascending input.
            std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
                return a.prefix < b.prefix || (a.prefix == b.prefix && a.record < b.record);
            });
            return;
        }
        std::array<std::array<std::uint32_t, 256>, sizeof(std::uint64_t)> counts{};
        // One pass over the items fills the histograms for all eight bytes at once.
        for (const Item& item : items)
            for (std::size_t byte = 0; byte < counts.size(); ++byte)
                ++counts[byte][item.prefix >> 8 * byte & 0xFF];
        // `scratch_` only grows, and is reused by every deeper call. Each call finishes with it
        // before recursing.
        scratch_.resize(std::max(scratch_.size(), items.size()));
        Item* from = items.data();
        Item* to = scratch_.data();
        for (std::size_t byte = 0; byte < counts.size(); ++byte) {
            auto& count = counts[byte];
            // If the first item's byte value was counted for every item, all items share that byte
            // and the pass is skipped.
            if (count[from->prefix >> 8 * byte & 0xFF] == items.size())
                continue;
            std::uint32_t next = 0;
            // This turns counts into start positions. For example, counts 3, 0, 2 become 0, 3, 3.
            for (std::uint32_t& slot : count)
                next += std::exchange(slot, next);
            for (const Item* item = from; item != from + items.size(); ++item)
                to[count[item->prefix >> 8 * byte & 0xFF]++] = *item;
            // Each pass writes into the other buffer. After an odd number of passes the result is
            // in `scratch_`, which is why it is copied back below.
            std::swap(from, to);
        }
        if (from != items.data())
            std::copy(from, from + items.size(), items.data());
    }

    const RecordStore& store_;
    std::uint32_t offset_;
    std::size_t width_;
    std::vector<Item> scratch_;
};

}  // namespace

void SortByKey(std::vector<std::uint32_t>& records, const RecordStore& store, std::uint32_t offset, std::size_t width)
{
    std::vector<Item> items(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        items[i].record = records[i];
    // Prefixes are filled by `sort` itself at each depth, so Items start with only their record
    // numbers.
    KeySorter(store, offset, width).sort(items, 0);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i] = items[i].record;
}

}  // namespace corvala::xbase
