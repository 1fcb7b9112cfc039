#include "record_store.h"

#include "file.h"

#include <algorithm>
#include <cstring>

namespace corvala::xbase {

namespace {

constexpr std::size_t PageBytes = 32 * 1024;

}  // namespace

RecordStore::RecordStore(std::uint16_t recordLength)
    : recordLength_(recordLength), pageRecords_(static_cast<std::uint32_t>(std::max<std::size_t>(1, PageBytes / recordLength)))
{
}

void RecordStore::readFrom(const File& file, std::uint64_t offset, std::uint32_t count)
{
    pages_.clear();
    count_ = 0;
    file_ = &file;
    fileOffset_ = offset;
    fileRecords_ = count;
    resize(count);
}

void RecordStore::load(std::size_t index) const
{
    auto page = std::make_unique_for_overwrite<char[]>(pageBytes());
    const std::uint32_t first = static_cast<std::uint32_t>(index) * pageRecords_;
    const std::uint32_t stored = first < fileRecords_ ? std::min(pageRecords_, fileRecords_ - first) : 0;
    const std::span<char> bytes(page.get(), static_cast<std::size_t>(stored) * recordLength_);
    if (stored > 0 && !file_->readAt(fileOffset_ + static_cast<std::uint64_t>(first) * recordLength_, bytes)) {
        // The file was cut short behind the table's back after it was opened: the records it no
        // longer holds read as blank, deleted ones.
        std::memset(bytes.data(), ' ', bytes.size());
        for (std::uint32_t record = 0; record < stored; ++record)
            bytes[static_cast<std::size_t>(record) * recordLength_] = Deleted;
    }
    pages_[index] = std::move(page);
}

void RecordStore::resize(std::uint32_t count)
{
    const std::size_t pages = (static_cast<std::size_t>(count) + pageRecords_ - 1) / pageRecords_;
    // New pages past the file's records need nothing read; those within it are read when touched.
    while (pages_.size() < pages) {
        const bool inFile = static_cast<std::uint64_t>(pages_.size()) * pageRecords_ < fileRecords_;
        pages_.push_back(inFile ? nullptr : std::make_unique_for_overwrite<char[]>(pageBytes()));
    }
    pages_.resize(pages);
    count_ = count;
    fileRecords_ = std::min(fileRecords_, count);
}

std::vector<char> RecordStore::contiguous() const
{
    std::vector<char> bytes;
    bytes.reserve(static_cast<std::size_t>(count_) * recordLength_);
    for (std::uint32_t first = 0; first < count_; first += pageRecords_) {
        const char* start = record(first + 1);
        bytes.insert(bytes.end(), start, start + static_cast<std::size_t>(std::min(pageRecords_, count_ - first)) * recordLength_);
    }
    return bytes;
}

void RecordStore::assign(const std::vector<char>& records)
{
    pages_.clear();
    count_ = 0;
    file_ = nullptr;
    fileRecords_ = 0;
    resize(static_cast<std::uint32_t>(records.size() / recordLength_));
    for (std::size_t index = 0; index < pages_.size(); ++index) {
        const std::size_t at = index * pageBytes();
        std::memcpy(pages_[index].get(), records.data() + at, std::min(pageBytes(), records.size() - at));
    }
}

}  // namespace corvala::xbase
