#include "record_store.h"

#include <algorithm>
#include <cstring>

namespace corvala::xbase {

void RecordStore::resize(std::uint32_t count)
{
    const std::size_t pages = (static_cast<std::size_t>(count) + PageRecords - 1) / PageRecords;
    while (pages_.size() < pages)
        pages_.push_back(std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(PageRecords) * recordLength_));
    pages_.resize(pages);
    count_ = count;
}

std::span<char> RecordStore::page(std::size_t index)
{
    const std::uint32_t first = static_cast<std::uint32_t>(index) * PageRecords;
    const std::uint32_t records = std::min(PageRecords, count_ - first);
    return {pages_[index].get(), static_cast<std::size_t>(records) * recordLength_};
}

std::vector<char> RecordStore::contiguous() const
{
    std::vector<char> bytes;
    bytes.reserve(static_cast<std::size_t>(count_) * recordLength_);
    for (std::uint32_t first = 0; first < count_; first += PageRecords) {
        const char* start = pages_[first / PageRecords].get();
        bytes.insert(bytes.end(), start, start + static_cast<std::size_t>(std::min(PageRecords, count_ - first)) * recordLength_);
    }
    return bytes;
}

void RecordStore::assign(const std::vector<char>& records)
{
    resize(static_cast<std::uint32_t>(records.size() / recordLength_));
    for (std::size_t index = 0; index < pages_.size(); ++index) {
        const std::span<char> target = page(index);
        std::memcpy(target.data(), records.data() + index * PageRecords * recordLength_, target.size());
    }
}

}  // namespace corvala::xbase
