#include "record_store.h"

#include <algorithm>
#include <cstring>

namespace corvala::xbase {

namespace {

constexpr std::size_t PageBytes = 32 * 1024;
// What the pages read may hold before they are let go: a screenful of any table many times over.
constexpr std::size_t KeptBytes = 8 * 1024 * 1024;

}  // namespace

RecordStore::RecordStore(std::uint16_t recordLength)
    : recordLength_(recordLength), pageRecords_(static_cast<std::uint32_t>(std::max<std::size_t>(1, PageBytes / recordLength)))
{
}

bool RecordStore::readFrom(const File& file, std::uint64_t offset, std::uint32_t count)
{
    file_ = file.duplicate();
    offset_ = offset;
    count_ = file_.isOpen() ? count : 0;
    pages_.clear();
    pages_.resize((static_cast<std::size_t>(count_) + pageRecords_ - 1) / pageRecords_);
    pagesRead_ = 0;
    return file_.isOpen();
}

void RecordStore::load(std::size_t index) const
{
    auto page = std::make_unique_for_overwrite<char[]>(pageBytes());
    const std::uint32_t first = static_cast<std::uint32_t>(index) * pageRecords_;
    const std::span<char> bytes(page.get(), static_cast<std::size_t>(std::min(pageRecords_, count_ - first)) * recordLength_);
    if (!file_.readAt(offset_ + static_cast<std::uint64_t>(first) * recordLength_, bytes)) {
        // The file was cut short behind the table's back after it was opened: the records it no
        // longer holds read as blank, deleted ones.
        std::memset(bytes.data(), ' ', bytes.size());
        for (std::size_t at = 0; at < bytes.size(); at += recordLength_)
            bytes[at] = Deleted;
    }
    pages_[index] = std::move(page);
    ++pagesRead_;
}

void RecordStore::written(std::uint32_t number, const char* bytes)
{
    if (number > count_) {
        count_ = number;
        pages_.resize((static_cast<std::size_t>(count_) + pageRecords_ - 1) / pageRecords_);
    }
    // A page not read yet reads the record from the file when it is.
    const std::uint32_t index = number - 1;
    if (const auto& page = pages_[index / pageRecords_])
        std::memcpy(page.get() + static_cast<std::size_t>(index % pageRecords_) * recordLength_, bytes, recordLength_);
}

void RecordStore::trim()
{
    if (pagesRead_ * pageBytes() <= KeptBytes)
        return;
    for (auto& page : pages_)
        page.reset();
    pagesRead_ = 0;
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

}  // namespace corvala::xbase
