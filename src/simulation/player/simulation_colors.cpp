#include "simulation_colors.h"

#include <array>

namespace corvala {

namespace {

constexpr std::uint32_t NoColor = 0x1FFFFFFF;
constexpr std::uint32_t DefaultColor = 0x20000000;
constexpr std::uint32_t SystemColorBit = 0x80000000;

// The classic desktop scheme, as 0x00BBGGRR, in system-colour order: scroll bar, desktop,
// active caption, inactive caption, menu, window, window frame, menu text, window text, caption
// text, active border, inactive border, application workspace, highlight, highlight text,
// button face, button shadow, gray text, button text, inactive caption text, button highlight,
// 3-D dark shadow, 3-D light, tooltip text, tooltip background.
constexpr std::array<std::uint32_t, 25> SystemColors = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4, 0x808080, 0x808080,
    0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000, 0xE1FFFF};

constexpr std::size_t WindowIndex = 5;
constexpr std::size_t WindowTextIndex = 8;

// Entries 0 to 19 of the background palette; entries 20 to 44 are the system colours 0 to 24.
constexpr std::array<std::uint32_t, 20> PaletteColors = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080, 0xC0C0C0, 0x0000FF,
    0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xC0C0C0, 0x808080, 0xFFFFFF, NoColor, DefaultColor};

QColor FromBgr(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace

QColor WindowColor()
{
    return FromBgr(SystemColors[WindowIndex]);
}

QColor WindowTextColor()
{
    return FromBgr(SystemColors[WindowTextIndex]);
}

QColor ColorOfCode(std::int32_t code)
{
    const auto value = static_cast<std::uint32_t>(code);
    if (value == NoColor)
        return QColor(Qt::transparent);
    if (value == DefaultColor)
        return WindowColor();
    if (value & SystemColorBit) {
        const std::uint32_t index = value & 0xFF;
        return index < SystemColors.size() ? FromBgr(SystemColors[index]) : WindowColor();
    }
    return FromBgr(value & 0xFFFFFF);
}

QColor BackgroundPaletteColor(std::int32_t index)
{
    if (index < 0)
        return WindowColor();
    const auto entry = static_cast<std::size_t>(index);
    if (entry < PaletteColors.size())
        return ColorOfCode(static_cast<std::int32_t>(PaletteColors[entry]));
    if (entry < PaletteColors.size() + SystemColors.size())
        return FromBgr(SystemColors[entry - PaletteColors.size()]);
    return WindowColor();
}

}  // namespace corvala
