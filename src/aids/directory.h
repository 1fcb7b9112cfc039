#pragma once

#include "marked_list_window.h"

#include <functional>

namespace corvala {

// The course directory: a small floating window beside the main window listing every page of
// the course with its movie buttons below it. A left click on a line jumps there, a right click
// on a button's line ticks it off or on again, a click elsewhere in the window hides it.
class TDirectory : public TMarkedListWindow {
    Q_OBJECT
public:
    explicit TDirectory(QWidget* parent = nullptr);

    // The lines: a heading for each page, followed by a line for each of the page's buttons.
    void addPage(const QString& title, int page);
    void addButton(const QString& title, int page, int button, bool done);
    bool isPage(int line) const { return isHeading(line); }

    // A left click on a line, after the window has hidden itself: the line's page and button
    // (button 0 on a page heading: the page's first button).
    std::function<void(int page, int button)> OnJump;

protected:
    void lineClicked(int line) override;
    // FormClick: a click on the window outside the list hides it.
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace corvala
