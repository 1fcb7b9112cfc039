#pragma once

#include <Qt>

namespace corvala {

// The cursor kinds a simulation zone may name: 0 to 21 are the system's stock cursors, 22 a
// cursor file embedded in the simulation, 23 the embedded cursor of another zone.
inline constexpr int StockCursorKindCount = 22;
inline constexpr int EmbeddedCursorKind = 22;
inline constexpr int ReusedCursorKind = 23;

constexpr bool IsStockCursorKind(int cursorKind)
{
    return cursorKind >= 0 && cursorKind < StockCursorKindCount;
}

// The Qt shape closest to a stock cursor kind; the default arrow for kinds that are not stock ones.
Qt::CursorShape StockCursorShape(int cursorKind);

}  // namespace corvala
