#pragma once

#include <QColor>

#include <cstdint>

namespace corvala {

// A colour as simulation files store it: 0x00BBGGRR, or 0x800000nn for the recorded desktop's
// system colour nn (shown in the classic desktop colours the recordings were made with).
// 0x1FFFFFFF is no colour at all (transparent); 0x20000000 the control's default (the window
// colour).
QColor ColorOfCode(std::int32_t code);

// Entry `index` of the background palette of entry fields; the window colour for an index
// outside it.
QColor BackgroundPaletteColor(std::int32_t index);

// The classic desktop's window and window-text colours: the default background and text of
// entry fields.
QColor WindowColor();
QColor WindowTextColor();

}  // namespace corvala
