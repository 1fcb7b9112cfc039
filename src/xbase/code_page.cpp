/*
 * Maps a header's language byte to one of the single-byte code page tables and converts text
 * between those bytes and UTF-8. Bytes below 0x80 pass through unchanged in both directions. A
 * byte from 0x80 to 0xFF is looked up in the table's upper array, and encoding searches that same
 * array from a character back to its position. The UTF-8 helpers decode and append one character
 * at a time, and they reject overlong, surrogate and out-of-range forms.
 */
#include "code_page.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace corvala::xbase {

namespace {

// Language bytes of xBase headers and the code pages they name. A table that names no code
// page (0) was written by a program that did not say; FoxPro for Windows then used the ANSI
// code page, so such text is read as Windows-1252.
constexpr std::pair<std::uint8_t, int> LanguageCodePages[] = {
    {0x00, 1252}, {0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x08, 865},  {0x09, 437},  {0x0A, 850},
    {0x0B, 437},  {0x0D, 437},  {0x0E, 850},  {0x0F, 437},  {0x10, 850},  {0x11, 437},  {0x12, 850},
    {0x14, 850},  {0x15, 437},  {0x16, 850},  {0x17, 865},  {0x18, 437},  {0x19, 437},  {0x1A, 850},
    {0x1B, 437},  {0x1C, 863},  {0x1D, 850},  {0x1F, 852},  {0x22, 852},  {0x23, 852},  {0x24, 860},
    {0x25, 850},  {0x26, 866},  {0x37, 850},  {0x40, 852},  {0x57, 1252}, {0x58, 1252}, {0x59, 1252},
    {0x64, 852},  {0x65, 866},  {0x66, 865},  {0x67, 861},  {0x6A, 737},  {0x7D, 1255}, {0xC8, 1250},
    {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253}, {0xCC, 1257},
};

const CodePageTable* tableOf(int number)
{
    // Linear search over CodePageTables, which gives nullptr when no table has the number, so
    // forLanguage can pass over a code page for which no table is provided.
    const auto found = std::find_if(CodePageTables.begin(), CodePageTables.end(),
                                    [&](const CodePageTable* table) { return table->number == number; });
    return found == CodePageTables.end() ? nullptr : *found;
}

}  // namespace

std::optional<CodePage> CodePage::forLanguage(std::uint8_t languageByte)
{
    // A byte that is not in the list, or that is listed only with code pages that have no table,
    // gives nullopt.
    for (const auto& [language, number] : LanguageCodePages)
        if (language == languageByte)
            if (const CodePageTable* table = tableOf(number))
                return CodePage(*table);
    return std::nullopt;
}

CodePage CodePage::windowsAnsi()
{
    // Requires a table numbered 1252 among CodePageTables, since the result of tableOf is used
    // here without a check.
    return CodePage(*tableOf(1252));
}

std::string CodePage::name() const
{
    // Numbers of 1000 and up get the Windows prefix, so 1252 gives "Windows-1252" and 850 gives
    // "DOS 850".
    return (number() >= 1000 ? "Windows-" : "DOS ") + std::to_string(number());
}

std::string CodePage::decode(std::string_view bytes) const
{
    std::string text;
    // Each byte yields at least one byte of UTF-8, so the input size is the least the result will
    // need.
    text.reserve(bytes.size());
    decodeTo(text, bytes);
    return text;
}

void CodePage::decodeTo(std::string& text, std::string_view bytes) const
{
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        // A high byte indexes upper at value - 0x80, so byte 0xE9 reads entry 0x69.
        if (value < 0x80)
            text += byte;
        else
            AppendUtf8(text, table_->upper[value - 0x80]);
    }
}

std::optional<char> CodePage::byteFor(char32_t character) const
{
    if (character < 0x80)
        return static_cast<char>(character);
    const auto& upper = table_->upper;
    // Linear search of the 128 entries, in which the lowest matching byte wins. Characters above
    // U+FFFF never match, because upper holds 16-bit values.
    const auto found = std::find(upper.begin(), upper.end(), character);
    if (found == upper.end())
        return std::nullopt;
    // The position plus 0x80 is the byte, so entry 5 gives 0x85.
    return static_cast<char>(0x80 + (found - upper.begin()));
}

std::optional<std::string> CodePage::encode(std::string_view utf8, char32_t* refused) const
{
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        // ASCII is copied without decoding, so a byte below 0x80 never fails.
        if (static_cast<unsigned char>(utf8[at]) < 0x80) {
            bytes += utf8[at++];
            continue;
        }
        // NextUtf8Character moves at forward only on success, and a failure returns at once, so
        // the loop cannot stall on a bad byte.
        const auto character = NextUtf8Character(utf8, at);
        const auto byte = character ? byteFor(*character) : std::nullopt;
        if (!byte) {
            if (refused)
                *refused = character.value_or(U'\uFFFD');
            return std::nullopt;
        }
        bytes += *byte;
    }
    return bytes;
}

std::optional<char32_t> NextUtf8Character(std::string_view text, std::size_t& at)
{
    // text[at] is read without a check, so at must be below text.size().
    const auto lead = static_cast<unsigned char>(text[at]);
    int length = 0;
    char32_t character = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // Leads 0xC0 and 0xC1 could only begin overlong two-byte forms, and leads above 0xF4 would
    // pass U+10FFFF. Both fall to nullopt, as do lone continuation bytes 0x80 to 0xBF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        character = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        character = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is invalid, and at is left where it was.
    if (text.size() - at < static_cast<std::size_t>(length))
        return std::nullopt;
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // Each continuation byte adds six bits. For example, C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
        character = character << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Smallest is indexed by length. For example, E0 80 80 decodes to 0 and is rejected because it
    // is below 0x800.
    if (character < Smallest[length] || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return std::nullopt;
    at += static_cast<std::size_t>(length);
    return character;
}

void AppendUtf8(std::string& text, char32_t character)
{
    // The range tests choose the shortest form, and four bytes carry at most 21 bits, so the
    // character must not exceed U+10FFFF.
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | character >> 6);
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        text += static_cast<char>(0xE0 | character >> 12);
        text += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | character >> 18);
        text += static_cast<char>(0x80 | (character >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}

std::string DescribeCharacter(char32_t character)
{
    char number[16];
    // %04X pads only to four digits, so U+1F600 keeps all five of its digits.
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(character));
    std::string text = number;
    // Control characters, DEL and U+FFFD are given as the number alone; any other character is
    // also shown after it.
    if (character >= 0x20 && character != 0x7F && character != 0xFFFD) {
        text += " (";
        AppendUtf8(text, character);
        text += ")";
    }
    return text;
}

}  // namespace corvala::xbase
