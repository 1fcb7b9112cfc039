/*
 * Fixed-width text helpers for field bytes: parsing and formatting numbers, padding and trimming
 * blanks, reading memo block numbers, and comparing names without regard to case. Each one works
 * on plain bytes, with blank (' ') as the only space character.
 */
#include "field_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace corvala::xbase {

// The text must be blanks, one optional sign, digits, an optional point with more digits, then
// blanks. For example, " -12.5 " gives -12.5, while "1e3", "-" and "." give 0.
double ParseNumber(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    double value = 0;
    bool digits = false;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at, digits = true)
        value = value * 10 + (text[at] - '0');
    if (at < text.size() && text[at] == '.') {
        double scale = 0.1;
        // Each fraction digit is added at a scale ten times smaller than the one before: "2.75" is
        // 2 + 7×0.1 + 5×0.01.
        for (++at; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at, scale /= 10) {
            value += (text[at] - '0') * scale;
            digits = true;
        }
    }
    while (at < text.size() && text[at] == ' ')
        ++at;
    // Text with no digits, or with anything left after the trailing blanks, is 0 rather than a
    // partial value.
    if (!digits || at != text.size())
        return 0;
    return negative ? -value : value;
}

std::optional<std::string> FormatNumber(double value, unsigned width, unsigned decimals)
{
    if (!std::isfinite(value))
        return std::nullopt;
    char buffer[512];
    // `%*.*f` pads on the left up to `width`. Width 0 means no padding, so FormatNumber(3.5, 6, 2)
    // gives "  3.50" and FormatNumber(3.5, 0, 2) gives "3.50".
    const int length = std::snprintf(buffer, sizeof buffer, "%*.*f", static_cast<int>(width),
                                     static_cast<int>(decimals), value);
    // `snprintf` returns the length it needed, so a length at or past the buffer means the text
    // was cut. The format never shortens a number to `width`, so a longer result means the number
    // does not fit.
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof buffer || (width > 0 && static_cast<unsigned>(length) > width))
        return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::string PadRight(std::string_view text, std::size_t width)
{
    std::string padded(text.substr(0, width));
    padded.resize(width, ' ');
    return padded;
}

std::optional<std::uint32_t> MemoBlockNumber(std::string_view fieldText)
{
    // One pass: a dump of a large table reads millions of these.
    std::size_t at = 0;
    while (at < fieldText.size() && fieldText[at] == ' ')
        ++at;
    // The 64-bit total is checked after each digit, so a number past UINT32_MAX is refused before
    // it could wrap.
    std::uint64_t block = 0;
    for (; at < fieldText.size() && fieldText[at] >= '0' && fieldText[at] <= '9'; ++at) {
        block = block * 10 + static_cast<std::uint64_t>(fieldText[at] - '0');
        if (block > UINT32_MAX)
            return std::nullopt;
    }
    while (at < fieldText.size() && fieldText[at] == ' ')
        ++at;
    // Blank text passes with no digits and gives 0, and "  12  " gives 12. "1 2" fails because a
    // digit follows the blanks.
    if (at != fieldText.size())
        return std::nullopt;
    return static_cast<std::uint32_t>(block);
}

std::string_view TrimLeadingBlanks(std::string_view text)
{
    const auto start = text.find_first_not_of(' ');
    // All-blank text gives an empty view.
    return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

std::string_view WithoutTrailingBlanks(std::string_view text)
{
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace corvala::xbase
