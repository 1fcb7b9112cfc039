#pragma once

#include "code_page.h"
#include "dbf_header.h"
#include "file.h"
#include "memo_file.h"
#include "status.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace corvala::xbase {

class Code4;

// Reads a whole table in file order, record after record with the memos they name, through
// buffers of bounded size: for readers such as a dump, which must not hold the table in memory
// however large it grows. It only reads, and gives the bytes as stored (codePage() decodes
// text); a writer in another process is kept out by the caller (a table read lock).
class TableScan {
public:
    // The table of the name, found and checked as Data4::open finds and checks it; e4missing when
    // it does not exist, another error when it cannot be read.
    static Result<TableScan> open(Code4& code, std::string_view name);

    const std::filesystem::path& path() const { return path_; }
    const std::vector<FieldLayout>& fields() const { return header_.fields; }
    const CodePage& codePage() const { return codePage_; }
    std::uint32_t recCount() const { return header_.recordCount; }

    // Makes the next record current: true, or false past the last one; an error when the records
    // cannot be read, the unread record being current.
    Result<bool> next();
    // The current record's number, from 1; 0 before the first.
    std::uint32_t recNo() const { return current_; }
    bool deleted() const;
    // The field's bytes in the current record as stored, blank-padded.
    std::string_view text(const FieldLayout& field) const;
    // The memo that the memo field names in the current record, its bytes as stored, valid until
    // the next memo is read; nothing when the field names none; an error when it holds no block
    // number or the memo cannot be read.
    Result<std::optional<MemoView>> memo(const FieldLayout& field);

private:
    // Records are read this many bytes at a time, or one by one when a record is longer.
    static constexpr std::size_t ChunkBytes = 256 * 1024;

    TableScan(std::filesystem::path path, File dbf, DbfHeader header, CodePage codePage, std::optional<MemoFile> memo);

    const char* record() const;

    std::filesystem::path path_;
    File dbf_;
    DbfHeader header_;
    CodePage codePage_;
    std::optional<MemoFile> memo_;
    MemoWindow window_;
    std::unique_ptr<char[]> chunk_;
    std::uint32_t chunkRecords_;
    std::uint32_t chunkFirst_ = 1;
    std::uint32_t chunkCount_ = 0;
    std::uint32_t current_ = 0;
    bool unreadable_ = false;
};

}  // namespace corvala::xbase
