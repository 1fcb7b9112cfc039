#pragma once

#include <QStringView>

#include <optional>
#include <string>

namespace corvala::reports {

// The text as the bytes of the PDF's WinAnsiEncoding (Windows-1252), one a character; nothing
// when a character has no byte there, or is one that Qt lays out other than as its glyph (a
// control character, a soft hyphen). That character is left in *refused.
std::optional<std::string> WinAnsiBytes(QStringView text, char32_t* refused = nullptr);

}  // namespace corvala::reports
