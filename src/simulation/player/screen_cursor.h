#pragma once

#include <QCursor>

namespace corvala {

// The cursor of the whole application while a drag is on: set over every window, and taken
// back when reset or destroyed.
class ScreenCursor {
public:
    ScreenCursor() = default;
    ~ScreenCursor() { reset(); }
    ScreenCursor(const ScreenCursor&) = delete;
    ScreenCursor& operator=(const ScreenCursor&) = delete;

    void set(const QCursor& cursor);
    // Back to the cursor of the window under the pointer.
    void reset();

private:
    bool set_ = false;
};

}  // namespace corvala
