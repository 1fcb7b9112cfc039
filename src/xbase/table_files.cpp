#include "table_files.h"

#include "platform/paths.h"
#include "record_store.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace corvala::xbase {

std::filesystem::path TableFile(std::string_view name)
{
    std::string path(name);
    const std::filesystem::path written = paths::normalize(path);
    if (!written.has_extension())
        path += ".dbf";
    return paths::resolve(path);
}

namespace {

std::uint32_t completeRecords(const DbfHeader& header, const File& file, std::uint64_t fileSize)
{
    const std::uint64_t room = fileSize > header.headerLength ? fileSize - header.headerLength : 0;
    const auto complete = static_cast<std::uint32_t>(std::min<std::uint64_t>(room / header.recordLength, UINT32_MAX));
    if (complete <= header.recordCount)
        return complete;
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

std::optional<DbfHeader> ReadTableHeader(const File& dbf, std::uint64_t fileSize)
{
    std::vector<char> bytes(static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, MaximumHeaderLength)));
    if (!dbf.readAt(0, bytes))
        return std::nullopt;
    std::optional<DbfHeader> header = DbfHeader::parse(bytes);
    if (header)
        header->recordCount = completeRecords(*header, dbf, fileSize);
    return header;
}

}  // namespace corvala::xbase
