#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvala {

// A colour as skins write it: 0x00BBGGRR, red in the low byte. A top byte of 0x02 marks a
// palette-relative colour (drawn as the nearest colour of that red, green and blue);
// 0x8000000F is the desktop's button-face colour.
using TColor = std::uint32_t;

inline constexpr TColor ButtonFaceColor = 0x8000000F;

// 0x02000000 + blue × 65536 + green × 256 + red.
constexpr TColor PaletteColor(int red, int green, int blue)
{
    return 0x02000000u + static_cast<TColor>(blue) * 65536u + static_cast<TColor>(green) * 256u + static_cast<TColor>(red);
}

constexpr TColor PlainColor(int red, int green, int blue)
{
    return static_cast<TColor>(blue) * 65536u + static_cast<TColor>(green) * 256u + static_cast<TColor>(red);
}

// The colour to paint with.
QColor ToQColor(TColor color);

struct SkinColors {
    TColor DarkColor = PaletteColor(166, 166, 166);
    TColor MediumColor = PaletteColor(191, 191, 191);
    TColor LightColor = PaletteColor(255, 255, 255);
};

// The colour of a name of the skin colour table; "ltcolor", "medcolor" and "drkcolor" give the
// current skin colours, an unknown name plain gray.
TColor ColorByName(std::string_view name, const SkinColors& colors);

// Left, Top, Width and Height from "L,T,W,H"; single quotes anywhere are ignored. Nothing when
// the text is not four integers.
std::optional<QRect> ParseRect(std::string_view text);

// A decimal integer, or hexadecimal with a "0x" or "$" prefix; nothing when it is neither.
std::optional<long long> ParseSkinInteger(std::string_view text);

}  // namespace corvala
