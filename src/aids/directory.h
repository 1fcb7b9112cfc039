#pragma once

#include "course_list_window.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;

namespace corvala {

class TSpecialListBox;

// The course directory: a small floating window beside the main window listing every page of
// the course with its movie buttons below it. A left click on a line jumps there, a right click
// on a button's line ticks it off or on again, a click elsewhere in the window hides it.
class TDirectory : public TCourseListWindow {
    Q_OBJECT
public:
    explicit TDirectory(QWidget* parent = nullptr);

    // Shows the window at its place beside the main window, whose top-left corner is given;
    // also for following the main window when it is dragged.
    void placeBeside(const QPoint& mainWindowTopLeft);

    // The lines: a heading for each page, followed by a line for each of the page's buttons.
    void clear();
    void addPage(const QString& title, int page);
    void addButton(const QString& title, int page, int button, bool done);
    // Ticks a button's line off or on; a page heading keeps its look.
    void setMark(int line, bool done);
    bool isDone(int line) const;
    bool isPage(int line) const;
    int lineCount() const;
    void selectLine(int line);

    // A left click on a line, after the window has hidden itself: the line's page and button
    // (button 0 on a page heading: the page's first button).
    std::function<void(int page, int button)> OnJump;
    // A right click on a button's line changed its mark.
    std::function<void(int line, bool done)> OnToggle;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // FormClick: a click on the window outside the list hides it.
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ListBox1Click(int line);
    void ListBox1RightClick(int line);

    std::vector<QPixmap> stateSymbols_;
};

}  // namespace corvala
