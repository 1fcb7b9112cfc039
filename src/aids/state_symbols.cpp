/*
 * Draws the two state symbols as 25 × 17 pixmaps with a transparent background: a grey-outlined
 * white box, and the same box with a green tick. They are returned in the order of NotDoneSymbol
 * and DoneSymbol, so a list item's kind can pick its picture by index.
 */
#include "state_symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace corvala {

namespace {

constexpr QSize SymbolSize{25, 17};
// The box, centred in the symbol.
constexpr QRect Box{6, 2, 13, 13};

QPixmap stateSymbol(bool done)
{
    QPixmap symbol(SymbolSize);
    symbol.fill(Qt::transparent);
    QPainter painter(&symbol);
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(Qt::white);
    // Shrunk by one pixel so that the outline covers exactly the 13 × 13 box.
    painter.drawRect(Box.adjusted(0, 0, -1, -1));
    if (done) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 128, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        QPainterPath tick;
        tick.moveTo(Box.left() + 3, Box.top() + 6.5);
        tick.lineTo(Box.left() + 5.5, Box.top() + 9.5);
        tick.lineTo(Box.left() + 10, Box.top() + 3);
        painter.drawPath(tick);
    }
    return symbol;
}

}  // namespace

std::vector<QPixmap> MakeStateSymbols()
{
    return {stateSymbol(false), stateSymbol(true)};
}

}  // namespace corvala
