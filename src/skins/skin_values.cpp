/*
 * Converts skin values between their text and numeric forms. ToQColor turns a TColor into a
 * paintable QColor, and ColorByName maps colour words to TColor values, resolving the three
 * skin-relative names against the current SkinColors. ParseSkinInteger reads one decimal or
 * hexadecimal number, and ParseRect splits "L,T,W,H" into four such numbers, range-checking each
 * before building a QRect.
 */
#include "skin_values.h"

#include "platform/paths.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <charconv>
#include <string>

namespace corvala {

QColor ToQColor(TColor color)
{
    // The button-face marker is checked first, because splitting its bytes would give an ordinary
    // colour. Every other value, palette-relative ones included, loses its top byte; for example,
    // PaletteColor(1, 2, 3) is 0x02030201, which gives red 1, green 2 and blue 3.
    if (color == ButtonFaceColor)
        return QGuiApplication::palette().color(QPalette::Button);
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF), static_cast<int>((color >> 16) & 0xFF));
}

TColor ColorByName(std::string_view name, const SkinColors& colors)
{
    struct NamedColor {
        std::string_view name;
        TColor color;
    };
    static constexpr std::array<NamedColor, 23> table{{
        {"btnface", ButtonFaceColor},
        {"black", PlainColor(0, 0, 0)},
        {"maroon", PlainColor(128, 0, 0)},
        {"green", PlainColor(0, 128, 0)},
        {"olive", PlainColor(128, 128, 0)},
        {"navy", PlainColor(0, 0, 128)},
        {"purple", PlainColor(128, 0, 128)},
        {"teal", PlainColor(0, 128, 128)},
        {"gray", PlainColor(128, 128, 128)},
        {"silver", PlainColor(192, 192, 192)},
        {"red", PlainColor(255, 0, 0)},
        {"lime", PlainColor(0, 255, 0)},
        {"fuchsia", PlainColor(255, 0, 255)},
        {"aqua", PlainColor(0, 255, 255)},
        {"white", PlainColor(255, 255, 255)},
        {"blue", PlainColor(0, 0, 255)},
        {"yellow", PlainColor(255, 255, 0)},
        {"txltpurple", PaletteColor(165, 148, 173)},
        {"txmedpurple", PaletteColor(153, 141, 162)},
        {"txdrkpurple", PaletteColor(99, 82, 99)},
        {"ltgray", PaletteColor(191, 191, 191)},
        {"medgray", PaletteColor(166, 166, 166)},
        {"ltgray2", PaletteColor(230, 230, 230)},
    }};
    // The three skin-relative names are checked before the table. All comparisons ignore case, so
    // "LtColor" matches as well.
    if (paths::equalsIgnoreCase(name, "ltcolor"))
        return colors.LightColor;
    if (paths::equalsIgnoreCase(name, "medcolor"))
        return colors.MediumColor;
    if (paths::equalsIgnoreCase(name, "drkcolor"))
        return colors.DarkColor;
    for (const NamedColor& entry : table)
        if (paths::equalsIgnoreCase(name, entry.name))
            return entry.color;
    // An unknown name, an empty one included, gets plain gray 128,128,128.
    return PlainColor(128, 128, 128);
}

std::optional<long long> ParseSkinInteger(std::string_view text)
{
    // Only spaces are trimmed; a tab or any other whitespace is left in place and makes the parse
    // fail.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int base = 10;
    // The length checks require a digit position after the prefix; for example, "0x" alone stays
    // decimal and fails, while "0x1A" gives 26 and "$ff" gives 255.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    } else if (text.size() > 1 && text[0] == '$') {
        text.remove_prefix(1);
        base = 16;
    }
    // Hex text cannot be empty here because each prefix branch leaves at least one character. A
    // sign is refused because from_chars would accept a minus after the prefix.
    if (base == 16 && (text.front() == '-' || text.front() == '+'))
        return std::nullopt;
    // from_chars rejects a leading plus, so it is dropped here, and "+7" gives 7.
    if (base == 10 && !text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Trailing characters make the whole value fail, so "12px" gives nothing. An empty text, or a
    // number beyond the range of long long, also gives nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<QRect> ParseRect(std::string_view text)
{
    // Single quotes are dropped before splitting, so "'570,450,45,25'" parses the same as the text
    // without quotes.
    std::string cleaned;
    for (const char c : text)
        if (c != '\'')
            cleaned.push_back(c);
    std::array<int, 4> numbers{};
    std::string_view rest = cleaned;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto comma = rest.find(',');
        const bool last = i + 1 == numbers.size();
        // The first three fields must each end in a comma and the fourth must not. For example,
        // "1,2,3" fails at the third field, which has no comma, and "1,2,3,4,5" fails at the
        // fourth, which has one.
        if (last != (comma == std::string_view::npos))
            return std::nullopt;
        const auto value = ParseSkinInteger(rest.substr(0, comma));
        // Each field is range-checked before it is narrowed to int.
        if (!value || *value < INT32_MIN || *value > INT32_MAX)
            return std::nullopt;
        numbers[i] = static_cast<int>(*value);
        if (!last)
            rest.remove_prefix(comma + 1);
    }
    // The far edges must be numbers too: a rectangle reaching past the integers is no rectangle.
    for (const std::size_t i : {0, 1})
        if (static_cast<long long>(numbers[i]) + numbers[i + 2] > INT32_MAX ||
            static_cast<long long>(numbers[i]) + numbers[i + 2] <= INT32_MIN)
            return std::nullopt;
    // For example, "570,450,45,25" gives left 570, top 450, width 45 and height 25.
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

}  // namespace corvala
