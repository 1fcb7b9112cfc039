#include "focus_return.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace corvala {

namespace {

// The window the keyboard goes back to: the one the closed window stood over, else the first
// window of the player still shown.
QWindow* WindowBelow(const QWindow& closed)
{
    if (QWindow* parent = closed.transientParent(); parent && parent->isVisible())
        return parent;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window != &closed && window->isVisible() && window->type() == Qt::Window)
            return window;
    return nullptr;
}

}  // namespace

FocusReturn::FocusReturn(QGuiApplication& application) : QObject(&application)
{
    application.installEventFilter(this);
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Hide || watched != QGuiApplication::focusWindow())
        return false;
    const QPointer<QWindow> below = WindowBelow(*static_cast<QWindow*>(watched));
    if (below)
        QTimer::singleShot(0, this, [below] {
            if (below && below->isVisible())
                below->requestActivate();
        });
    return false;
}

}  // namespace corvala
