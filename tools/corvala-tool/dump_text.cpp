/*
 * Turns field text into the pieces of a table dump: trimming spaces, and appending bytes as
 * hexadecimal, CSV fields, and JSON strings, numbers and logicals directly onto the output string.
 * Two byte tables built at compile time decide which bytes a JSON string keeps as they are and
 * which bytes force a CSV field into quotes. The number and logical helpers map field text onto
 * JSON values, null included.
 */
#include "dump_text.h"

#include <array>
#include <cstdint>

namespace corvala::tool {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// Bytes that a JSON string holds as they are: all but control characters, the quote and the
// backslash; the bytes of UTF-8 sequences pass whole.
constexpr std::array<bool, 256> PlainJson = [] {
    // Bytes 0x00 to 0x1F stay false and are escaped; 0x7F and every byte from 0x80 up pass, so
    // UTF-8 sequences are copied whole.
    std::array<bool, 256> plain{};
    for (int byte = 0x20; byte < 0x100; ++byte)
        plain[byte] = byte != '"' && byte != '\\';
    return plain;
}();

// Bytes that make a CSV field need quotes.
constexpr std::array<bool, 256> CsvSpecial = [] {
    std::array<bool, 256> special{};
    // A lone carriage return forces quotes as well as a line feed does.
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
    // Only the space character counts as a blank; tabs are kept.
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    return text.substr(0, end);
}

std::string_view Trimmed(std::string_view text)
{
    // Trimming the right first means an all-blank text is empty before the left loop, which then
    // stops at once.
    const std::string_view right = TrimmedRight(text);
    std::size_t start = 0;
    while (start < right.size() && right[start] == ' ')
        ++start;
    return right.substr(start);
}

void AppendHex(std::string& out, std::string_view bytes)
{
    const std::size_t at = out.size();
    // The output grows once, then two digits are written per byte: the byte 0xA5 becomes "a5".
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
    // The whole text is scanned before anything is written; with no special byte it is appended
    // unchanged.
    for (const char c : text)
        quoted |= CsvSpecial[static_cast<unsigned char>(c)];
    if (!quoted) {
        out.append(text);
        return;
    }
    out += '"';
    // Each pass copies up to and including the next quote and then adds one more, doubling it: a"b
    // becomes "a""b". When no quote is left, a length of npos copies the rest.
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
    // Runs of plain bytes are copied in one append; only the byte that ends a run is escaped.
    while (at < text.size()) {
        std::size_t plain = at;
        while (plain < text.size() && PlainJson[static_cast<unsigned char>(text[plain])])
            ++plain;
        out.append(text.data() + at, plain - at);
        if (plain == text.size())
            break;
        at = plain;
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '"' || byte == '\\') {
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
    // Anything left after the digits (asterisks, blanks, an exponent) or no digit on either side
    // of the point gives null: "***", "", "-" and "." are all null.
    if (at != text.size() || (integer.empty() && fraction.empty())) {
        out += "null";
        return;
    }
    // Text that is already valid JSON is copied as it is, such as "12.5" or "-0.5"; text is not
    // empty here, since empty text gave null above.
    const bool canonical = text.front() != '+' && !integer.empty() && (integer.size() == 1 || integer.front() != '0') &&
                           (text.back() != '.');
    if (canonical) {
        out.append(text);
        return;
    }
    // Leading zeros are dropped but one digit kept: "007" becomes "7", "000" becomes "0", "+3."
    // becomes "3" and "-.5" becomes "-0.5".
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
    // The comparison is exact; any other non-blank text, "F", "N" or "x" alike, gives false.
    if (text == "T" || text == "t" || text == "Y" || text == "y")
        out += "true";
    else if (text.empty() || text == "?")
        out += "null";
    else
        out += "false";
}

}  // namespace corvala::tool
