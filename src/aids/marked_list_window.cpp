/*
 * Builds a marked list on top of TCourseListWindow's ListBox1. A line's kind in the list box is
 * its mark: either the section heading kind or one of DoneSymbol and NotDoneSymbol, drawn from the
 * stateSymbols_ image list. Mouse releases on the list's viewport are caught, so the left button
 * chooses a line and the right button toggles it. A toggle goes through setMark and then OnToggle.
 */
#include "marked_list_window.h"

#include "special_list_box.h"
#include "state_symbols.h"

#include <QMouseEvent>

namespace corvala {

// setImageList gets the address of stateSymbols_, which this window owns, so the list box draws
// from it for the window's life. The filter sits on the viewport because the list's mouse events
// arrive there.
TMarkedListWindow::TMarkedListWindow(QWidget* parent, QPoint offsetFromMainWindow)
    : TCourseListWindow(parent), offsetFromMainWindow_(offsetFromMainWindow), stateSymbols_(MakeStateSymbols())
{
    ListBox1->setImageList(&stateSymbols_);
    ListBox1->viewport()->installEventFilter(this);
}

void TMarkedListWindow::placeBeside(const QPoint& mainWindowTopLeft)
{
    move(mainWindowTopLeft + offsetFromMainWindow_);
}

void TMarkedListWindow::clear()
{
    ListBox1->clear();
}

void TMarkedListWindow::addHeading(const QString& title, qint64 value)
{
    ListBox1->addItem(title, TSpecialListBox::SectionHeading, {}, value);
}

void TMarkedListWindow::addLine(const QString& title, bool done, qint64 value)
{
    ListBox1->addItem(title, done ? DoneSymbol : NotDoneSymbol, {}, value);
}

bool TMarkedListWindow::isHeading(int line) const
{
    return ListBox1->kind(line) == TSpecialListBox::SectionHeading;
}

bool TMarkedListWindow::isDone(int line) const
{
    return ListBox1->kind(line) == DoneSymbol;
}

// Lines out of range and headings are left alone. The repaint is needed because only the kind
// changed.
void TMarkedListWindow::setMark(int line, bool done)
{
    if (line < 0 || line >= lineCount() || isHeading(line))
        return;
    ListBox1->setKind(line, done ? DoneSymbol : NotDoneSymbol);
    ListBox1->viewport()->update();
}

int TMarkedListWindow::lineCount() const
{
    return ListBox1->count();
}

void TMarkedListWindow::selectLine(int line)
{
    ListBox1->setCurrentRow(line);
}

int TMarkedListWindow::selectedLine() const
{
    return ListBox1->currentRow();
}

qint64 TMarkedListWindow::lineValue(int line) const
{
    return ListBox1->value(line);
}

// A right click is consumed even when it is off any line (line -1), which toggleLine ignores, and
// it never moves the selection. A left click off any line passes on.
bool TMarkedListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        const int line = ListBox1->itemIndexAt(release->position().toPoint());
        if (release->button() == Qt::LeftButton && line >= 0) {
            ListBox1->setCurrentRow(line);
            lineClicked(line);
            return true;
        }
        if (release->button() == Qt::RightButton) {
            toggleLine(line);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// OnToggle is called only after the mark has changed, and it gets the new state.
void TMarkedListWindow::toggleLine(int line)
{
    if (line < 0 || isHeading(line))
        return;
    const bool done = !isDone(line);
    setMark(line, done);
    if (OnToggle)
        OnToggle(line, done);
}

}  // namespace corvala
