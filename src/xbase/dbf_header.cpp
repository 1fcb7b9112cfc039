/*
 * Reads and writes the header of a DBF table. The header is a fixed prefix (version, last-update
 * date, record count, header and record lengths, flags and language byte), followed by one
 * descriptor per field and a terminator byte. Numbers are little-endian. parse refuses any header
 * whose field widths do not sum to the stated record length. forFields lays new fields out one
 * after another, following the delete-flag byte.
 */
#include "dbf_header.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace corvala::xbase {

namespace {

std::uint16_t readU16(std::span<const char> bytes, std::size_t at)
{
    // Little-endian, so bytes 0x61 0x01 read as 0x0161 = 353.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t readU32(std::span<const char> bytes, std::size_t at)
{
    std::uint32_t value = 0;
    // Reads from the highest byte down, so bytes 01 00 00 00 give 1.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

void writeLittleEndian(std::vector<char>& bytes, std::size_t at, std::uint32_t value, int width)
{
    // Writes the low bytes first; for width 2, 353 becomes 0x61 0x01 and any higher bits are
    // dropped.
    for (int i = 0; i < width; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// Width limits that readers of FoxPro 2.x tables accept.
bool widthFits(char type, unsigned length)
{
    switch (type) {
    case 'C': return length >= 1 && length <= 254;
    case 'N':
    case 'F': return length >= 1 && length <= 20;
    case 'D': return length == 8;
    case 'M': return length == 10;
    case 'L': return length == 1;
    default: return false;
    }
}

}  // namespace

bool DbfHeader::hasMemoFields() const
{
    return std::any_of(fields.begin(), fields.end(), [](const FieldLayout& field) { return field.type == 'M'; });
}

DbfHeader DbfHeader::forFields(std::vector<FieldLayout> columns)
{
    DbfHeader header;
    header.fields = std::move(columns);
    // Offset 1 skips the delete-flag byte. For example, fields C10 and N5 get offsets 1 and 11 and
    // a record length of 16.
    std::uint32_t offset = 1;
    for (FieldLayout& field : header.fields) {
        field.offset = offset;
        offset += field.length;
    }
    header.recordLength = static_cast<std::uint16_t>(offset);
    // The header length is the prefix, plus one descriptor per field, plus the terminator byte.
    header.headerLength = static_cast<std::uint16_t>(PrefixSize + DescriptorSize * header.fields.size() + 1);
    header.version = header.hasMemoFields() ? VersionWithMemo : VersionPlain;
    return header;
}

std::optional<DbfHeader> DbfHeader::parse(std::span<const char> bytes)
{
    // The bytes must hold at least the prefix and one more byte for the terminator.
    if (bytes.size() < PrefixSize + 1)
        return std::nullopt;
    DbfHeader header;
    header.version = static_cast<std::uint8_t>(bytes[0]);
    if (header.version != VersionPlain && header.version != VersionWithMemo)
        return std::nullopt;
    header.year = static_cast<std::uint8_t>(bytes[1]);
    header.month = static_cast<std::uint8_t>(bytes[2]);
    header.day = static_cast<std::uint8_t>(bytes[3]);
    header.recordCount = readU32(bytes, 4);
    header.headerLength = readU16(bytes, 8);
    header.recordLength = readU16(bytes, 10);
    header.flags = static_cast<std::uint8_t>(bytes[28]);
    header.language = static_cast<std::uint8_t>(bytes[29]);
    // headerLength must lie within the bytes given, and the loop below stays below headerLength,
    // so every descriptor read stays in bounds.
    if (header.headerLength < PrefixSize + 1 || header.headerLength > bytes.size() || header.recordLength < 1)
        return std::nullopt;

    std::uint32_t offset = 1;
    std::size_t at = PrefixSize;
    for (;;) {
        if (at >= header.headerLength)
            return std::nullopt;  // no terminator inside the header
        if (bytes[at] == Terminator)
            break;
        if (at + DescriptorSize > header.headerLength)
            return std::nullopt;  // descriptor runs past the header
        FieldLayout field;
        const char* name = bytes.data() + at;
        // Up to eleven bytes, ended by a zero byte or by the blanks some programs pad it with.
        field.name.assign(name, strnlen(name, NameSize));
        // For an all-blank name, find_last_not_of gives npos, and npos + 1 wraps to 0, so
        // everything is erased; the empty name is then refused below.
        field.name.erase(field.name.find_last_not_of(' ') + 1);
        // The type is upper-cased, so 'c' is accepted as 'C'.
        field.type = static_cast<char>(std::toupper(static_cast<unsigned char>(bytes[at + 11])));
        field.length = static_cast<std::uint8_t>(bytes[at + 16]);
        field.decimals = static_cast<std::uint8_t>(bytes[at + 17]);
        // The offset stored in bytes 12-15 is not read; offsets are worked out from the widths in
        // order.
        field.offset = offset;
        if (field.name.empty() || !widthFits(field.type, field.length))
            return std::nullopt;
        offset += field.length;
        header.fields.push_back(std::move(field));
        at += DescriptorSize;
    }
    // A header with no fields is refused, as is one whose widths do not sum to recordLength - 1;
    // for example, C10 and N5 need a recordLength of 16.
    if (header.fields.empty() || offset != header.recordLength)
        return std::nullopt;
    return header;
}

std::vector<char> DbfHeader::prefixBytes() const
{
    // Prefix bytes that are not set below stay zero.
    std::vector<char> prefix(PrefixSize, '\0');
    prefix[0] = static_cast<char>(version);
    prefix[1] = static_cast<char>(year);
    prefix[2] = static_cast<char>(month);
    prefix[3] = static_cast<char>(day);
    writeLittleEndian(prefix, 4, recordCount, 4);
    writeLittleEndian(prefix, 8, headerLength, 2);
    writeLittleEndian(prefix, 10, recordLength, 2);
    prefix[28] = static_cast<char>(flags);
    prefix[29] = static_cast<char>(language);
    return prefix;
}

std::vector<char> DbfHeader::bytes() const
{
    std::vector<char> all = prefixBytes();
    // Resizing fills the descriptor area with zeros, so a name shorter than NameSize ends in zero
    // bytes.
    all.resize(headerLength, '\0');
    std::size_t at = PrefixSize;
    for (const FieldLayout& field : fields) {
        std::memcpy(all.data() + at, field.name.data(), std::min<std::size_t>(field.name.size(), NameSize));
        all[at + 11] = field.type;
        writeLittleEndian(all, at + 12, field.offset, 4);
        all[at + 16] = static_cast<char>(field.length);
        all[at + 17] = static_cast<char>(field.decimals);
        at += DescriptorSize;
    }
    // The terminator follows the last descriptor; with the length from forFields it is the final
    // byte of the header.
    all[at] = Terminator;
    return all;
}

}  // namespace corvala::xbase
