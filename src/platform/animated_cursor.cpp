/*
 * Shows a cursor animation on one widget by setting its frames in turn from a single-shot timer
 * that is restarted after each step. Each frame becomes a QCursor only when first shown and is
 * kept in cursors_, one slot per frame. The animation ends by itself once the widget's cursor is
 * no longer the one it set.
 */
#include "platform/animated_cursor.h"

#include "platform/stock_cursors.h"

#include <QPixmap>

#include <algorithm>

namespace corvala {

QCursor CursorFor(const CursorImage& image)
{
    return QCursor(QPixmap::fromImage(image.image), image.hotSpot.x(), image.hotSpot.y());
}

QCursor StockCursor(int cursorKind)
{
    return QCursor(StockCursorShape(cursorKind));
}

AnimatedCursor::AnimatedCursor(CursorAnimation animation)
    : animation_(std::move(animation)), cursors_(animation_.frames.size())
{
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { advance(); });
}

AnimatedCursor::~AnimatedCursor() = default;

const QCursor& AnimatedCursor::cursorAt(std::size_t step)
{
    std::optional<QCursor>& cursor = cursors_[step];
    if (!cursor)
        cursor = CursorFor(animation_.frames[step]);
    return *cursor;
}

const QCursor& AnimatedCursor::currentCursor()
{
    static const QCursor none(Qt::ArrowCursor);
    return animation_.frames.empty() ? none : cursorAt(step_);
}

int AnimatedCursor::delayAt(std::size_t step) const
{
    // An animation put together by hand may give fewer delays than steps: the last one holds.
    const std::vector<int>& delays = animation_.delaysMs;
    // A delay is at least 1 ms; with delays {100, 50}, steps 1, 2 and 3 each wait 50.
    return std::max(step < delays.size() ? delays[step] : delays.back(), 1);
}

void AnimatedCursor::applyTo(QWidget* widget)
{
    stop();
    widget_ = widget;
    step_ = 0;
    if (!widget_ || animation_.frames.empty())
        return;
    widget_->setCursor(cursorAt(step_));
    // The timer runs only for animated sets of two or more frames; otherwise the first frame
    // simply stays.
    if (animation_.animated() && animation_.frames.size() > 1)
        timer_.start(delayAt(step_));
}

void AnimatedCursor::stop()
{
    timer_.stop();
}

void AnimatedCursor::advance()
{
    // If other code replaced the cursor or no widget is set, the widget is dropped and the timer
    // is not restarted.
    if (!widget_ || widget_->cursor() != cursorAt(step_)) {
        widget_ = nullptr;
        return;
    }
    // After the last frame the animation wraps to frame 0.
    step_ = (step_ + 1) % animation_.frames.size();
    const QCursor& cursor = cursorAt(step_);
    widget_->setCursor(cursor);
    if (onStep)
        onStep(cursor);
    timer_.start(delayAt(step_));
}

}  // namespace corvala
