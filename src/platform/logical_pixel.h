#pragma once

#include <QMouseEvent>
#include <QPointF>
#include <QWidget>

#include <cmath>

namespace corvala {

// The pixel of the widget, as designed, that a mouse event points at. On a screen scaled by a
// whole factor k, the screen's pixel (k·x + j, k·y + j), 0 ≤ j < k, lies in the design's pixel
// (x, y). Qt gives the widget's own position of the event rounded (the last screen pixel of a
// design pixel would fall in the next one at k = 2); the position in the window is exact, and is
// taken whenever it agrees with the rounded one, as it does for every event from the screen.
inline QPoint PixelAt(const QMouseEvent& event, const QWidget& widget)
{
    const QPointF rounded = event.position();
    const QPointF inWindow = widget.mapFrom(widget.window(), event.scenePosition());
    const bool agree = std::abs(inWindow.x() - rounded.x()) < 1 && std::abs(inWindow.y() - rounded.y()) < 1;
    const QPointF exact = agree ? inWindow : rounded;
    return {static_cast<int>(std::floor(exact.x())), static_cast<int>(std::floor(exact.y()))};
}

}  // namespace corvala
