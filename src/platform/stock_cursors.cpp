#include "platform/stock_cursors.h"

#include <array>

namespace corvala {

Qt::CursorShape StockCursorShape(int cursorKind)
{
    static constexpr std::array<Qt::CursorShape, StockCursorKindCount> shapes = {
        Qt::ArrowCursor,         // 0 default
        Qt::BlankCursor,         // 1 none
        Qt::ArrowCursor,         // 2 arrow
        Qt::CrossCursor,         // 3 cross
        Qt::IBeamCursor,         // 4 I-beam
        Qt::SizeAllCursor,       // 5 four-way size
        Qt::SizeBDiagCursor,     // 6 north-east / south-west
        Qt::SizeVerCursor,       // 7 north / south
        Qt::SizeFDiagCursor,     // 8 north-west / south-east
        Qt::SizeHorCursor,       // 9 west / east
        Qt::UpArrowCursor,       // 10 up arrow
        Qt::WaitCursor,          // 11 hourglass
        Qt::DragMoveCursor,      // 12 drag
        Qt::ForbiddenCursor,     // 13 no drop
        // The horizontal split cursor sits on a bar between panes side by side and moves left and
        // right, as Qt's for a horizontal splitter does; the vertical one moves up and down.
        Qt::SplitHCursor,        // 14 horizontal split
        Qt::SplitVCursor,        // 15 vertical split
        Qt::DragCopyCursor,      // 16 multi-drag
        Qt::BusyCursor,          // 17 database wait
        Qt::ForbiddenCursor,     // 18 slashed circle
        Qt::BusyCursor,          // 19 application starting
        Qt::WhatsThisCursor,     // 20 help
        Qt::PointingHandCursor,  // 21 hand
    };
    return IsStockCursorKind(cursorKind) ? shapes[static_cast<std::size_t>(cursorKind)] : Qt::ArrowCursor;
}

}  // namespace corvala
