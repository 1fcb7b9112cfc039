/*
 * Opens a table for reading and walks its records in file order through one reusable buffer. next
 * moves the current record on and reads a new chunk only when the record lies past the loaded one;
 * record, text, deleted and memo then read from that buffer. Memo views share window_, so reading
 * one memo may end the previous view.
 */
#include "table_scan.h"

#include "field_text.h"
#include "record_store.h"
#include "table_files.h"
#include "xbase.h"

#include <algorithm>
#include <string>

namespace corvala::xbase {

namespace fs = std::filesystem;

Result<TableScan> TableScan::open(Code4& code, std::string_view name)
{
    auto files = OpenTableFiles(code, name, TableAccess::Read);
    if (!files)
        return files.status();
    return TableScan(files->path, std::move(files->dbf), std::move(files->header), files->codePage,
                     std::move(files->memo));
}

TableScan::TableScan(fs::path path, File dbf, DbfHeader header, CodePage codePage, std::optional<MemoFile> memo)
    : path_(std::move(path)), dbf_(std::move(dbf)), header_(std::move(header)), codePage_(codePage),
      memo_(std::move(memo)),
      chunkRecords_(static_cast<std::uint32_t>(std::max<std::size_t>(1, ChunkBytes / header_.recordLength)))
{
    // chunkRecords_ is ChunkBytes over the record length, at least 1: 100-byte records give 2621
    // per chunk, and records over 256 KiB are read one at a time.
    chunk_ = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(chunkRecords_) * header_.recordLength);
}

Result<bool> TableScan::next()
{
    if (unreadable_ || current_ >= header_.recordCount)
        return false;
    ++current_;
    if (current_ < chunkFirst_ + chunkCount_)
        return true;
    chunkFirst_ = current_;
    // The last chunk holds only what remains: with 5000 records and 2621 per chunk, the read at
    // record 2622 takes 2379.
    chunkCount_ = std::min(chunkRecords_, header_.recordCount - current_ + 1);
    const std::uint64_t at = header_.headerLength + static_cast<std::uint64_t>(current_ - 1) * header_.recordLength;
    if (!dbf_.readAt(at, {chunk_.get(), static_cast<std::size_t>(chunkCount_) * header_.recordLength})) {
        // From now on next always gives false, so a scan never goes on past records it could not
        // read.
        unreadable_ = true;
        return Status(e4data, "the records of " + path_.string() + " cannot be read");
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

Result<std::optional<MemoView>> TableScan::memo(const FieldLayout& field)
{
    const auto block = MemoBlockNumber(text(field));
    if (!block)
        return Status(e4memo, "memo field " + field.name + " of record " + std::to_string(current_) +
                                  " holds no block number");
    // Block 0, or a table without a memo file, means the field names no memo.
    if (*block == 0 || !memo_)
        return std::optional<MemoView>();
    const auto memo = memo_->view(*block, window_);
    if (!memo)
        return Status(e4memo, "memo block " + std::to_string(*block) + " of " + field.name + " in record " +
                                  std::to_string(current_) + " of " + path_.filename().string() + " is damaged");
    return std::optional(*memo);
}

}  // namespace corvala::xbase
