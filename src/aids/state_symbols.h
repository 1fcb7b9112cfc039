#pragma once

#include <QPixmap>

#include <vector>

namespace corvala {

// The state symbols shown before the lines of the directory and the challenge list: a box,
// empty for not done (index 0) and ticked for done (index 1), 25 × 17 pixels each.
inline constexpr int NotDoneSymbol = 0;
inline constexpr int DoneSymbol = 1;

std::vector<QPixmap> MakeStateSymbols();

}  // namespace corvala
