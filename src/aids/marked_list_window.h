#pragma once

#include "course_list_window.h"

#include <QPixmap>
#include <QPoint>

#include <functional>
#include <vector>

namespace corvala {

// A course list window whose lines carry a done mark: headings, and lines drawn with an empty or
// a ticked box. A left click on a line chooses it; a right click on a line that is no heading
// ticks it off or on again. The window stands at a fixed offset from the main window.
class TMarkedListWindow : public TCourseListWindow {
    Q_OBJECT
public:
    // Shows the window at its place beside the main window, whose top-left corner is given;
    // also for following the main window when it is dragged.
    void placeBeside(const QPoint& mainWindowTopLeft);

    void clear();
    void addHeading(const QString& title, qint64 value = 0);
    void addLine(const QString& title, bool done, qint64 value = 0);
    // Ticks a line off or on; a heading keeps its look.
    void setMark(int line, bool done);
    bool isDone(int line) const;
    bool isHeading(int line) const;
    int lineCount() const;
    void selectLine(int line);
    // The selected line; -1 when none is.
    int selectedLine() const;

    // A right click on a line changed its mark.
    std::function<void(int line, bool done)> OnToggle;

protected:
    TMarkedListWindow(QWidget* parent, QPoint offsetFromMainWindow);

    // A left click on a line, which is selected by then.
    virtual void lineClicked(int line) = 0;
    qint64 lineValue(int line) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggleLine(int line);

    const QPoint offsetFromMainWindow_;
    std::vector<QPixmap> stateSymbols_;
};

}  // namespace corvala
