/*
 * Watches one window through an event filter that the window owns, so the filter lives as long as
 * the window does. On a show, and only when the filter was installed to take the focus, it queues
 * a focus grab. On Escape it runs the close action, or hides the window when there is none, and
 * then activates the top-level window of the window's parent.
 */
#include "study_window_keys.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace corvala {

void StudyWindowKeys::Install(QWidget& window, Focus focus, std::function<void()> close)
{
    window.installEventFilter(new StudyWindowKeys(window, focus, std::move(close)));
}

StudyWindowKeys::StudyWindowKeys(QWidget& window, Focus focus, std::function<void()> close)
    : QObject(&window), window_(window), focus_(focus), close_(std::move(close))
{
}

bool StudyWindowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_)
        return false;
    if (event->type() == QEvent::Show && focus_ == Focus::Take) {
        // Once the window is mapped, so that the window system lets it take the focus.
        QTimer::singleShot(0, this, &StudyWindowKeys::takeFocus);
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close();
        // Returning true consumes the Escape, so the window does no further handling of it.
        return true;
    }
    return false;
}

void StudyWindowKeys::takeFocus()
{
    if (!window_.isVisible())
        return;
    window_.activateWindow();
    // A focus widget the window already has is kept; only a window with none gets the first widget
    // that can be tabbed to.
    if (window_.focusWidget())
        return;
    // The focus chain is circular, so the walk ends when it reaches the window again; widgets of
    // other top-level windows in the chain are skipped.
    for (QWidget* next = window_.nextInFocusChain(); next && next != &window_; next = next->nextInFocusChain())
        if (next->window() == &window_ && (next->focusPolicy() & Qt::TabFocus) && next->isVisible() &&
            next->isEnabled()) {
            next->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
}

void StudyWindowKeys::close()
{
    // The window below is found before the close action runs.
    QWidget* below = window_.parentWidget() ? window_.parentWidget()->window() : nullptr;
    if (close_)
        close_();
    else
        window_.hide();
    if (below && below->isVisible())
        below->activateWindow();
}

}  // namespace corvala
