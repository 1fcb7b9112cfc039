/*
 * Keeps at most one override cursor of its own on Qt's stack: set pushes once and then replaces
 * it, and reset pops only what set pushed.
 */
#include "screen_cursor.h"

#include <QGuiApplication>

namespace corvala {

void ScreenCursor::set(const QCursor& cursor)
{
    if (set_) {
        QGuiApplication::changeOverrideCursor(cursor);
        return;
    }
    QGuiApplication::setOverrideCursor(cursor);
    set_ = true;
}

void ScreenCursor::reset()
{
    if (!set_)
        return;
    QGuiApplication::restoreOverrideCursor();
    set_ = false;
}

}  // namespace corvala
