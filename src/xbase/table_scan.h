#pragma once

#include "dbf_header.h"
#include "file.h"
#include "memo_file.h"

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
// however large it grows. It only reads; what another process changes meanwhile may or may not
// be seen. Errors go to the engine context, as the open table (Data4) reports them.
class TableScan {
public:
    // The table of the name, found as Data4::open finds it; nothing when it is missing or cannot
    // be read (the context's error code says why).
    static std::optional<TableScan> open(Code4& code, std::string_view name);

    const std::filesystem::path& path() const { return path_; }
    const std::vector<FieldLayout>& fields() const { return header_.fields; }
    std::uint32_t recCount() const { return header_.recordCount; }

    // Makes the next record current: false past the last one, or when the records cannot be read
    // (then with an error, the unread record being current).
    bool next();
    // The current record's number, from 1; 0 before the first.
    std::uint32_t recNo() const { return current_; }
    bool deleted() const;
    // The field's bytes in the current record as stored, blank-padded.
    std::string_view text(const FieldLayout& field) const;
    // The memo that the memo field names in the current record, valid until the next memo is
    // read; nothing when it names none, or when it cannot be read (then with an error).
    std::optional<MemoView> memo(const FieldLayout& field);

private:
    // Records are read this many bytes at a time, or one by one when a record is longer.
    static constexpr std::size_t ChunkBytes = 256 * 1024;

    TableScan(Code4& code, std::filesystem::path path, File dbf, DbfHeader header, std::optional<MemoFile> memo);

    const char* record() const;

    Code4* code_;
    std::filesystem::path path_;
    File dbf_;
    DbfHeader header_;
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
