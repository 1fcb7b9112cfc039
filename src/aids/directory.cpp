/*
 * Lists the course's pages and their buttons in a marked list, packing each line's page and button
 * into one value so that a click can be turned back into a jump target.
 */
#include "directory.h"

#include <QMouseEvent>

namespace corvala {

namespace {

constexpr QPoint OffsetFromMainWindow{300, 30};

// A line's value: the button number in the upper 16 bits, the page number in the lower.
qint64 PageButtonValue(int page, int button)
{
    // Each part is cut to 16 bits: page 3, button 2 gives (2 << 16) | 3 = 131075.
    return (static_cast<qint64>(button & 0xFFFF) << 16) | (page & 0xFFFF);
}

}  // namespace

TDirectory::TDirectory(QWidget* parent) : TMarkedListWindow(parent, OffsetFromMainWindow) {}

void TDirectory::addPage(const QString& title, int page)
{
    addHeading(title, PageButtonValue(page, 0));
}

void TDirectory::addButton(const QString& title, int page, int button, bool done)
{
    addLine(title, done, PageButtonValue(page, button));
}

void TDirectory::lineClicked(int line)
{
    hide();
    // Unpacks the value the other way: 131075 & 0xFFFF = 3 is the page, 131075 >> 16 = 2 the
    // button.
    const qint64 value = lineValue(line);
    if (OnJump)
        OnJump(static_cast<int>(value & 0xFFFF), static_cast<int>((value >> 16) & 0xFFFF));
}

void TDirectory::mouseReleaseEvent(QMouseEvent* event)
{
    // A left release on the window outside the list hides it; other buttons only reach the base
    // handler.
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        hide();
}

}  // namespace corvala
