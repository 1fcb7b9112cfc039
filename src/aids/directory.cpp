#include "directory.h"

#include "skins/skin.h"
#include "special_list_box.h"
#include "window_look.h"
#include "state_symbols.h"

#include <QLabel>
#include <QMouseEvent>

namespace corvala {

namespace {

constexpr QPoint OffsetFromMainWindow{300, 30};

// A line's value: the button number in the upper 16 bits, the page number in the lower.
qint64 lineValue(int page, int button)
{
    return (static_cast<qint64>(button & 0xFFFF) << 16) | (page & 0xFFFF);
}

}  // namespace

TDirectory::TDirectory(QWidget* parent) : TCourseListWindow(parent), stateSymbols_(MakeStateSymbols())
{
    ListBox1->setImageList(&stateSymbols_);
    ListBox1->viewport()->installEventFilter(this);
}

void TDirectory::placeBeside(const QPoint& mainWindowTopLeft)
{
    move(mainWindowTopLeft + OffsetFromMainWindow);
}

void TDirectory::clear()
{
    ListBox1->clear();
}

void TDirectory::addPage(const QString& title, int page)
{
    ListBox1->addItem(title, TSpecialListBox::SectionHeading, {}, lineValue(page, 0));
}

void TDirectory::addButton(const QString& title, int page, int button, bool done)
{
    ListBox1->addItem(title, done ? DoneSymbol : NotDoneSymbol, {}, lineValue(page, button));
}

bool TDirectory::isPage(int line) const
{
    return ListBox1->kind(line) == TSpecialListBox::SectionHeading;
}

bool TDirectory::isDone(int line) const
{
    return ListBox1->kind(line) == DoneSymbol;
}

void TDirectory::setMark(int line, bool done)
{
    if (line < 0 || line >= lineCount() || isPage(line))
        return;
    ListBox1->setKind(line, done ? DoneSymbol : NotDoneSymbol);
}

int TDirectory::lineCount() const
{
    return ListBox1->count();
}

void TDirectory::selectLine(int line)
{
    ListBox1->setCurrentRow(line);
}

bool TDirectory::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        const int line = ListBox1->itemIndexAt(release->position().toPoint());
        if (release->button() == Qt::LeftButton && line >= 0) {
            ListBox1->setCurrentRow(line);
            ListBox1Click(line);
            return true;
        }
        if (release->button() == Qt::RightButton) {
            ListBox1RightClick(line);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TDirectory::ListBox1Click(int line)
{
    hide();
    const qint64 value = ListBox1->value(line);
    if (OnJump)
        OnJump(static_cast<int>(value & 0xFFFF), static_cast<int>((value >> 16) & 0xFFFF));
}

void TDirectory::ListBox1RightClick(int line)
{
    if (line < 0 || isPage(line))
        return;
    const bool done = !isDone(line);
    setMark(line, done);
    ListBox1->viewport()->update();
    if (OnToggle)
        OnToggle(line, done);
}

void TDirectory::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        hide();
}

}  // namespace corvala
