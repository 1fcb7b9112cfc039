#pragma once

#include "platform/cursor_file.h"

#include <QCursor>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace corvala {

// The mouse cursor of a picture and its hot spot.
QCursor CursorFor(const CursorImage& image);

// The cursor of a stock cursor kind (StockCursorShape).
QCursor StockCursor(int cursorKind);

// A cursor read from a cursor file, shown on a widget. A static cursor is set once; an animated
// one steps through its frames on a timer of the user-interface thread for as long as it is shown.
// The Qt cursors are made when a step is first shown and kept. Stepping stops by itself when the
// widget goes away or shows a cursor set by someone else.
class AnimatedCursor {
public:
    explicit AnimatedCursor(CursorAnimation animation);
    ~AnimatedCursor();
    AnimatedCursor(const AnimatedCursor&) = delete;
    AnimatedCursor& operator=(const AnimatedCursor&) = delete;

    // Shows the first step on the widget (leaving any widget it was shown on before) and starts
    // stepping when the cursor is animated.
    void applyTo(QWidget* widget);
    // Stops stepping; the widget keeps the cursor it shows.
    void stop();

    bool running() const { return timer_.isActive(); }
    std::size_t stepCount() const { return animation_.frames.size(); }
    std::size_t currentStep() const { return step_; }
    // The cursor of the current step.
    const QCursor& currentCursor();

    // Called with the cursor of each step the timer moves to, after it is set on the widget, so that
    // a caller can show the same cursor elsewhere (as the screen cursor during a drag).
    std::function<void(const QCursor&)> onStep;

private:
    const QCursor& cursorAt(std::size_t step);
    int delayAt(std::size_t step) const;
    void advance();

    CursorAnimation animation_;
    std::vector<std::optional<QCursor>> cursors_;
    QPointer<QWidget> widget_;
    QTimer timer_;
    std::size_t step_ = 0;
};

}  // namespace corvala
