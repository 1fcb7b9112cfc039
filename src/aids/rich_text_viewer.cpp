#include "rich_text_viewer.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCursor>

#include <string>

namespace corvala {

namespace {

constexpr int ViewerFontPixels = 13;
// Tab stops every half inch, as rich text expects them.
constexpr double TabStopPixels = 48;

bool isCopyKey(const QKeyEvent* event)
{
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
           event->matches(QKeySequence::SelectAll) ||
           (event->key() == Qt::Key_Insert && modifiers == Qt::ControlModifier);
}

}  // namespace

TRichTextViewer::TRichTextViewer(QWidget* parent) : QTextBrowser(parent)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(ViewerFontPixels);
    setFont(font);
    document()->setDefaultFont(font);
    QTextOption option = document()->defaultTextOption();
    option.setTabStopDistance(TabStopPixels);
    document()->setDefaultTextOption(option);
    QPalette colours = palette();
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setOpenLinks(false);
    setReadOnly(true);
    // Nothing can be selected, so the mouse and the keyboard find nothing to copy or to drag.
    setTextInteractionFlags(Qt::NoTextInteraction);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
}

RichTextLoad TRichTextViewer::LoadText(std::string_view text)
{
    std::string withoutLineFeeds;
    withoutLineFeeds.reserve(text.size());
    for (const char c : text)
        if (c != '\n')
            withoutLineFeeds += c;

    // The document is filled through a cursor of its own, so the viewer never becomes writable
    // for the user.
    document()->clear();
    QTextCursor cursor(document());
    const RichTextLoad load = InsertRichText(cursor, withoutLineFeeds);
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    return load;
}

QMimeData* TRichTextViewer::createMimeDataFromSelection() const
{
    return new QMimeData;  // handed over to the caller; holds nothing of the text
}

void TRichTextViewer::keyPressEvent(QKeyEvent* event)
{
    if (isCopyKey(event)) {
        event->accept();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

void TRichTextViewer::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

}  // namespace corvala
