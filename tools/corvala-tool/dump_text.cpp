#include "dump_text.h"

#include <array>
#include <cstdint>

namespace corvala::tool {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// The characters Windows-1252 puts at 0x80..0x9F; the five bytes it leaves unused keep their
// Latin-1 control characters. 0xA0..0xFF are the Latin-1 characters of the same number.
constexpr std::array<char16_t, 32> Windows1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool continuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence of two to four bytes at the start; 0 when there is none.
std::size_t utf8Sequence(std::string_view text)
{
    const auto at = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
    const unsigned char lead = at(0);
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(at(1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(at(1), low, high) && continuation(at(2)) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(at(1), low, high) && continuation(at(2)) && continuation(at(3)) ? 4 : 0;
    }
    return 0;
}

void appendUtf8(std::string& out, char16_t character)
{
    if (character < 0x800) {
        out += static_cast<char>(0xC0 | character >> 6);
    } else {
        out += static_cast<char>(0xE0 | character >> 12);
        out += static_cast<char>(0x80 | (character >> 6 & 0x3F));
    }
    out += static_cast<char>(0x80 | (character & 0x3F));
}

// Bytes that a JSON string holds as they are: printable ASCII other than the quote and backslash.
constexpr std::array<bool, 256> PlainJson = [] {
    std::array<bool, 256> plain{};
    for (int byte = 0x20; byte < 0x80; ++byte)
        plain[byte] = byte != '"' && byte != '\\';
    return plain;
}();

// Bytes that make a CSV field need quotes.
constexpr std::array<bool, 256> CsvSpecial = [] {
    std::array<bool, 256> special{};
    for (const unsigned char byte : {',', '"', '\r', '\n'})
        special[byte] = true;
    return special;
}();

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::string_view TrimmedRight(std::string_view text)
{
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    return text.substr(0, end);
}

std::string_view Trimmed(std::string_view text)
{
    const std::string_view right = TrimmedRight(text);
    std::size_t start = 0;
    while (start < right.size() && right[start] == ' ')
        ++start;
    return right.substr(start);
}

void AppendHex(std::string& out, std::string_view bytes)
{
    const std::size_t at = out.size();
    out.resize(at + 2 * bytes.size());
    char* digits = out.data() + at;
    for (const char byte : bytes) {
        *digits++ = HexDigits[static_cast<unsigned char>(byte) >> 4];
        *digits++ = HexDigits[static_cast<unsigned char>(byte) & 0x0F];
    }
}

void AppendCsvField(std::string& out, std::string_view text)
{
    bool quoted = false;
    for (const char c : text)
        quoted |= CsvSpecial[static_cast<unsigned char>(c)];
    if (!quoted) {
        out.append(text);
        return;
    }
    out += '"';
    for (std::size_t start = 0;;) {
        const std::size_t quote = text.find('"', start);
        out.append(text.substr(start, quote == std::string_view::npos ? quote : quote + 1 - start));
        if (quote == std::string_view::npos)
            break;
        out += '"';
        start = quote + 1;
    }
    out += '"';
}

void AppendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t plain = at;
        while (plain < text.size() && PlainJson[static_cast<unsigned char>(text[plain])])
            ++plain;
        out.append(text.data() + at, plain - at);
        if (plain == text.size())
            break;
        at = plain;
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x80) {
            if (const std::size_t sequence = utf8Sequence(text.substr(at))) {
                out.append(text.data() + at, sequence);
                at += sequence;
                continue;
            }
            appendUtf8(out, byte < 0xA0 ? Windows1252High[byte - 0x80] : static_cast<char16_t>(byte));
        } else if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else {
            out += "\\u00";
            out += HexDigits[byte >> 4];
            out += HexDigits[byte & 0x0F];
        }
        ++at;
    }
    out += '"';
}

void AppendJsonNumber(std::string& out, std::string_view text)
{
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    const std::size_t whole = at;
    while (at < text.size() && digit(text[at]))
        ++at;
    std::string_view integer = text.substr(whole, at - whole);
    std::string_view fraction;
    if (at < text.size() && text[at] == '.') {
        const std::size_t start = ++at;
        while (at < text.size() && digit(text[at]))
            ++at;
        fraction = text.substr(start, at - start);
    }
    if (at != text.size() || (integer.empty() && fraction.empty())) {
        out += "null";
        return;
    }
    while (integer.size() > 1 && integer.front() == '0')
        integer.remove_prefix(1);
    if (negative)
        out += '-';
    out.append(integer.empty() ? std::string_view("0") : integer);
    if (!fraction.empty()) {
        out += '.';
        out.append(fraction);
    }
}

void AppendJsonLogical(std::string& out, std::string_view text)
{
    if (text == "T" || text == "t" || text == "Y" || text == "y")
        out += "true";
    else if (text.empty() || text == "?")
        out += "null";
    else
        out += "false";
}

}  // namespace corvala::tool
