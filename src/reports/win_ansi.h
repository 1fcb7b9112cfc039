#pragma once

#include <QStringView>

#include <optional>
#include <string>

namespace corvala::reports {

// The text as the bytes of the PDF's WinAnsiEncoding (Windows-1252), one a character; nothing
// when a character has no byte there, or is one that Qt lays out other than as its glyph (a
// control character, a soft hyphen). That character is left in *refused.
std::optional<std::string> WinAnsiBytes(QStringView text, char32_t* refused = nullptr);

// The character of a byte of WinAnsiEncoding; 0 for a byte that stands for none that
// WinAnsiBytes gives.
char16_t WinAnsiCharacter(unsigned char byte);

}  // namespace corvala::reports
