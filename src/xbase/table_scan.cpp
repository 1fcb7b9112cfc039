#include "table_scan.h"

#include "record_store.h"
#include "table_files.h"
#include "xbase.h"

#include <algorithm>
#include <string>

namespace corvala::xbase {

namespace fs = std::filesystem;

std::optional<TableScan> TableScan::open(Code4& code, std::string_view name)
{
    const fs::path path = TableFile(name);
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        if (code.errOpen())
            code.setError(e4open, "table " + path.string() + " does not exist");
        return std::nullopt;
    }
    File dbf = File::open(path, File::Mode::ReadWrite);
    const std::int64_t size = dbf.size();
    if (!dbf.isOpen() || size < 0) {
        code.setError(e4open, "table " + path.string() + " cannot be opened");
        return std::nullopt;
    }
    std::optional<DbfHeader> header = ReadTableHeader(dbf, static_cast<std::uint64_t>(size));
    if (!header) {
        code.setError(e4data, path.string() + " is not a readable table");
        return std::nullopt;
    }
    std::optional<MemoFile> memo;
    if (header->hasMemoFields() && !(memo = MemoFile::open(CompanionFile(path, ".fpt")))) {
        code.setError(e4memo, "the memo file of " + path.string() + " is missing or unreadable");
        return std::nullopt;
    }
    return TableScan(code, path, std::move(dbf), std::move(*header), std::move(memo));
}

TableScan::TableScan(Code4& code, fs::path path, File dbf, DbfHeader header, std::optional<MemoFile> memo)
    : code_(&code), path_(std::move(path)), dbf_(std::move(dbf)), header_(std::move(header)), memo_(std::move(memo)),
      chunkRecords_(static_cast<std::uint32_t>(std::max<std::size_t>(1, ChunkBytes / header_.recordLength)))
{
    chunk_ = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(chunkRecords_) * header_.recordLength);
}

bool TableScan::next()
{
    if (unreadable_ || current_ >= header_.recordCount)
        return false;
    ++current_;
    if (current_ < chunkFirst_ + chunkCount_)
        return true;
    chunkFirst_ = current_;
    chunkCount_ = std::min(chunkRecords_, header_.recordCount - current_ + 1);
    const std::uint64_t at = header_.headerLength + static_cast<std::uint64_t>(current_ - 1) * header_.recordLength;
    if (!dbf_.readAt(at, {chunk_.get(), static_cast<std::size_t>(chunkCount_) * header_.recordLength})) {
        unreadable_ = true;
        code_->setError(e4data, "the records of " + path_.string() + " cannot be read");
        return false;
    }
    return true;
}

const char* TableScan::record() const
{
    return chunk_.get() + static_cast<std::size_t>(current_ - chunkFirst_) * header_.recordLength;
}

bool TableScan::deleted() const
{
    return *record() == RecordStore::Deleted;
}

std::string_view TableScan::text(const FieldLayout& field) const
{
    return {record() + field.offset, field.length};
}

std::optional<MemoView> TableScan::memo(const FieldLayout& field)
{
    const auto block = MemoBlockOf(text(field));
    if (!block) {
        code_->setError(e4memo, "memo field " + field.name + " holds no block number");
        return std::nullopt;
    }
    if (*block == 0 || !memo_)
        return std::nullopt;
    auto memo = memo_->view(*block, window_);
    if (!memo)
        code_->setError(e4memo, "memo block " + std::to_string(*block) + " of " + field.name + " lies outside " +
                                    path_.filename().string() + "'s memo file");
    return memo;
}

}  // namespace corvala::xbase
