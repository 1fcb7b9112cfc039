/*
 * Turns a table name into its .dbf path and opens the table's files. An interrupted rewrite is
 * settled first. The .dbf is then opened, read-only when writing is refused, its header is parsed
 * and its code page looked up. Its record count is replaced by what the file really holds, and the
 * .fpt is opened in the same mode when the header has memo fields. Each failure becomes a Status
 * reported through the Code4 context.
 */
#include "table_files.h"

#include "platform/paths.h"
#include "record_store.h"
#include "table_rewrite.h"
#include "xbase.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace corvala::xbase {

namespace fs = std::filesystem;

fs::path TableFile(std::string_view name)
{
    std::string path(name);
    // The normalized form only decides whether an extension is present; the name itself, with .dbf
    // added, is what gets resolved.
    const fs::path written = paths::normalize(path);
    if (!written.has_extension())
        path += ".dbf";
    return paths::resolve(path);
}

namespace {

std::uint32_t completeRecords(const DbfHeader& header, const File& file, std::uint64_t fileSize)
{
    // room is the bytes after the header; a file shorter than its header has none.
    const std::uint64_t room = fileSize > header.headerLength ? fileSize - header.headerLength : 0;
    const auto complete = static_cast<std::uint32_t>(std::min<std::uint64_t>(room / header.recordLength, UINT32_MAX));
    // Example: a 264-byte header, records of 100 and a 564-byte file give room 300 and complete 3.
    // A header count of 4 then yields 3, dropping the torn fourth record.
    if (complete <= header.recordCount)
        return complete;
    // The file holds more whole records than counted. Each one past the header's count is accepted
    // only while its first byte is a deletion flag, so trailing bytes that are not records end the
    // count.
    std::uint32_t count = header.recordCount;
    for (; count < complete; ++count) {
        std::array<char, 1> flag{};
        const std::uint64_t at = header.headerLength + static_cast<std::uint64_t>(count) * header.recordLength;
        if (!file.readAt(at, flag) || (flag[0] != RecordStore::Live && flag[0] != RecordStore::Deleted))
            break;
    }
    return count;
}

}  // namespace

Result<TableFiles> OpenTableFiles(Code4& code, std::string_view name, TableAccess access)
{
    const fs::path path = TableFile(name);
    // A pack or memo compaction that a killed process left part way is settled before anything
    // is read: the old pair of files or the new, whole.
    if (RecoverInterruptedRewrite(path) == RewriteRecovery::Failed)
        return code.report(
            Status(e4open, "the interrupted rewrite of table " + path.string() + " cannot be finished"));
    // The error_code form keeps a failed check from throwing; such a failure reads as a missing
    // table.
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return code.report(Status(e4missing, "table " + path.string() + " does not exist"));
    // A table on a read-only medium or share, or one this user may only read, opens read-only.
    bool readOnly = access == TableAccess::Read;
    File dbf = File::open(path, readOnly ? File::Mode::ReadOnly : File::Mode::ReadWrite);
    // errno is read straight after the failed open, before another call can change it.
    if (!dbf.isOpen() && !readOnly && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        dbf = File::open(path, File::Mode::ReadOnly);
        readOnly = true;
    }
    const std::int64_t size = dbf.size();
    if (!dbf.isOpen() || size < 0)
        return code.report(Status(e4open, "table " + path.string() + " cannot be opened"));
    // No more than the file holds is read, so a file shorter than the longest header still reaches
    // parse.
    std::vector<char> headerBytes(static_cast<std::size_t>(std::min<std::int64_t>(size, MaximumHeaderLength)));
    std::optional<DbfHeader> header;
    if (dbf.readAt(0, headerBytes))
        header = DbfHeader::parse(headerBytes);
    if (!header)
        return code.report(Status(e4data, path.string() + " is not a readable table"));
    const auto codePage = CodePage::forLanguage(header->language);
    if (!codePage) {
        // A byte printed this way takes four characters plus the terminator.
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", header->language);
        return code.report(Status(e4codePage, path.string() + " names a code page this program cannot read (language byte " +
                                                  byte + ")"));
    }
    // The counted records replace the header's count before the files are handed on.
    header->recordCount = completeRecords(*header, dbf, static_cast<std::uint64_t>(size));

    std::optional<MemoFile> memo;
    if (header->hasMemoFields()) {
        // The memo file takes the .dbf's final mode, so a table that fell back to read-only never
        // writes its memos.
        memo = MemoFile::open(CompanionFile(path, ".fpt"), readOnly);
        if (!memo)
            return code.report(Status(e4memo, "the memo file of " + path.string() + " is missing or unreadable"));
    }
    return TableFiles{path, std::move(dbf), std::move(*header), *codePage, std::move(memo), readOnly};
}

}  // namespace corvala::xbase
