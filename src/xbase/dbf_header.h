#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvala::xbase {

// One column of a table as its descriptor in the .dbf header describes it.
struct FieldLayout {
    std::string name;       // as stored, at most 11 characters (10 in the tables we create)
    char type = 'C';        // C, N, F, D, M or L
    std::uint32_t offset;   // position in the record, after the deletion flag
    std::uint8_t length;
    std::uint8_t decimals;
};

// The fixed part of a FoxPro 2.x .dbf file: 32 bytes of table data, one 32-byte descriptor per
// field and the 0x0D terminator.
struct DbfHeader {
    static constexpr std::uint8_t VersionPlain = 0x03;
    static constexpr std::uint8_t VersionWithMemo = 0xF5;
    static constexpr std::uint8_t FlagStructuralIndex = 0x01;
    static constexpr std::uint8_t LanguageWindowsAnsi = 0x03;
    static constexpr std::size_t PrefixSize = 32;
    static constexpr std::size_t DescriptorSize = 32;
    // A field name's room in its descriptor; the names we create have at most ten characters.
    static constexpr std::size_t NameSize = 11;
    static constexpr char Terminator = 0x0D;
    static constexpr char EndMark = 0x1A;

    std::uint8_t version = VersionPlain;
    std::uint8_t year = 0;  // years since 1900
    std::uint8_t month = 1;
    std::uint8_t day = 1;
    std::uint32_t recordCount = 0;
    std::uint16_t headerLength = 0;
    std::uint16_t recordLength = 1;
    std::uint8_t flags = 0;
    std::uint8_t language = LanguageWindowsAnsi;
    std::vector<FieldLayout> fields;

    bool hasMemoFields() const;

    // The header of a new table with these fields (offsets, lengths and sizes computed).
    static DbfHeader forFields(std::vector<FieldLayout> fields);

    // The header from the first bytes of a file of the given size; nothing when the bytes do not
    // describe a table this engine can read (unknown version, descriptors past the header,
    // record length that does not add up, field types or widths out of range).
    static std::optional<DbfHeader> parse(std::span<const char> bytes);

    // The 32-byte table data with the current count and date.
    std::vector<char> prefixBytes() const;
    // The whole header: table data, descriptors and terminator, headerLength bytes.
    std::vector<char> bytes() const;
};

// The largest number of bytes a header can need: 255 descriptors and then some.
inline constexpr std::size_t MaximumHeaderLength = 65535;

}  // namespace corvala::xbase
