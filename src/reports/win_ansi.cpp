/*
 * Converts between UTF-16 text and single Windows-1252 bytes. Printable ASCII and the Latin-1
 * range 0xA0–0xFF map to the same byte value, except the soft hyphen. The characters of the bytes
 * 0x80–0x9F are learned once, by decoding each byte through the xbase code page. A character above
 * 0xFF is found by searching that table. WinAnsiBytes stops at the first character that has no
 * byte, and WinAnsiCharacter maps a byte back to its character.
 */
#include "win_ansi.h"

#include "xbase/code_page.h"

#include <array>

namespace corvala::reports {

namespace {

constexpr char16_t SoftHyphen = 0xAD;

// The characters of the bytes 0x80 to 0x9F, where Windows-1252 departs from Latin-1; 0 where the
// byte stands for a control character.
using UpperControls = std::array<char32_t, 32>;

UpperControls WindowsUpperControls()
{
    const xbase::CodePage ansi = xbase::CodePage::windowsAnsi();
    UpperControls characters{};
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::string text = ansi.decode(std::string(1, static_cast<char>(0x80 + i)));
        std::size_t at = 0;
        const auto character = xbase::NextUtf8Character(text, at);
        // A decoded result below 0xA0, or no character at all, leaves the slot 0, and no character
        // reaches the table search with that value.
        characters[i] = character && *character >= 0xA0 ? *character : 0;
    }
    return characters;
}

const UpperControls& Upper()
{
    // The table is built on first use and then reused; the static is initialised only once.
    static const UpperControls upper = WindowsUpperControls();
    return upper;
}

std::optional<char> WinAnsiByte(char16_t character)
{
    if (character >= 0x20 && character < 0x7F)
        return static_cast<char>(character);
    if (character >= 0xA0 && character <= 0xFF && character != SoftHyphen)
        return static_cast<char>(character);
    // Here a value below 0x100 is a control character, DEL, one of 0x80–0x9F itself or the soft
    // hyphen, and none of these has a byte.
    if (character < 0x100)
        return std::nullopt;
    const UpperControls& upper = Upper();
    for (std::size_t i = 0; i < upper.size(); ++i)
        if (upper[i] == character)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> WinAnsiBytes(QStringView text, char32_t* refused)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (const auto byte = WinAnsiByte(unit)) {
            bytes += *byte;
            continue;
        }
        if (refused) {
            // For a surrogate pair the combined code point is reported rather than its high half;
            // a lone surrogate is reported as the unit itself.
            const bool pair = QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            *refused = pair ? QChar::surrogateToUcs4(unit, text[i + 1].unicode()) : char32_t{unit};
        }
        return std::nullopt;
    }
    return bytes;
}

char16_t WinAnsiCharacter(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return static_cast<char16_t>(Upper()[byte - 0x80]);
    const auto character = static_cast<char16_t>(byte);
    // The forward mapping is reused, so bytes below 0x20, 0x7F and 0xAD give 0, while byte 0x41
    // gives 'A'.
    return WinAnsiByte(character) ? character : 0;
}

}  // namespace corvala::reports
