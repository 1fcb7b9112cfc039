/*
 * Builds the course's links window: a scroll area over a white content widget that holds MaxLinks
 * rows, each with a picture button, a description and a "Click Here..." label, placed on
 * alternating sides. The widgets are made once, by the first LoadLinks. Every LoadLinks then
 * rereads the product file, fills and shows the first count() rows, hides the rest and sizes the
 * content to fit. A click on a picture reaches SpeedButtonClick through the button's clicked
 * signal, and a click on a label through eventFilter. SpeedButtonClick reads the entry again from
 * the stored source and resolves it with LinkResolver; it then either shows the resolver's error
 * through DialogService or hands the address to OnOpen.
 */
#include "links_form.h"

#include "platform/dialogs.h"
#include "platform/paths.h"
#include "window_look.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <utility>

namespace corvala {

namespace {

// Pixel sizes of the fixed window and of each row's parts; a description (45 tall) above a link
// label (30 tall) fills the height of a picture (75).
constexpr QSize WindowSize{174, 410};
constexpr QSize PictureSize{55, 75};
constexpr QSize DescriptionSize{106, 45};
constexpr QSize LinkLabelSize{106, 30};
// Rows start 76 pixels apart, so pictures of neighbouring rows, each 75 tall, have one pixel
// between them.
constexpr int RowHeight = 76;
// Odd rows put the picture at x 1 and the text just right of the 55-wide picture, at x 56. Even
// rows put the text at x 1, ending at x 107, and the picture at x 109.
constexpr int OddPictureLeft = 1;
constexpr int EvenPictureLeft = 109;
constexpr int OddTextLeft = 56;
constexpr int EvenTextLeft = 1;
constexpr int TextPointSize = 8;
// The width the entries take: up to the right edge of an even entry's picture.
constexpr int ContentWidth = EvenPictureLeft + PictureSize.width() + 1;

// Top of row n, counted from 1: row 1 is at y 1, and row 3 is at 1 + 76 * 2 = 153.
int RowTop(int n)
{
    return 1 + RowHeight * (n - 1);
}

bool IsOdd(int n)
{
    return n % 2 == 1;
}

// Keeps the window font's family and other settings; only the size and the underline change.
QFont EntryFont(const QFont& windowFont, bool underlined)
{
    QFont font = windowFont;
    font.setPointSize(TextPointSize);
    font.setUnderline(underlined);
    return font;
}

// The plain text format keeps a label taken from the product file from being read as markup. The
// label starts hidden until fillEntry shows it.
QLabel* MakeEntryText(QWidget& parent, const QRect& geometry, const QColor& color, bool underlined)
{
    auto* label = new QLabel(&parent);
    label->setGeometry(geometry);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setFont(EntryFont(parent.font(), underlined));
    SetPaletteColor(*label, QPalette::WindowText, color);
    label->hide();
    return label;
}

}  // namespace

// CustomizeWindowHint turns the default decorations off, so only a title bar, a system menu and a
// minimize button are asked for; no maximize hint is set.
TLinks::TLinks(DialogService& dialogs, std::unique_ptr<PdfViewerProbe> pdfViewer, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint),
      dialogs_(dialogs), pdfViewer_(std::move(pdfViewer)), scroll_(new QScrollArea(this)), content_(new QWidget)
{
    setWindowTitle(QStringLiteral("INTERACT"));
    setFixedSize(WindowSize);
    setAutoFillBackground(true);
    SetPaletteColor(*this, QPalette::Window, Qt::white);
    // The scroll area covers the whole fixed-size window.
    scroll_->setGeometry(rect());
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SetPaletteColor(*content_, QPalette::Window, Qt::white);
    content_->setAutoFillBackground(true);
    // The content starts with no height; LoadLinks gives it the height of the rows it shows.
    content_->resize(ContentWidth, 0);
    // From here the scroll area owns content_, which was made without a parent.
    scroll_->setWidget(content_);
    // The viewport paints no background of its own, so the window's white shows below content that
    // is shorter than the window.
    scroll_->viewport()->setAutoFillBackground(false);
}

// Null before the first LoadLinks and for n outside 1 to MaxLinks; Descr and Link behave the same,
// since all three go through entryAt.
QToolButton* TLinks::SpeedButton(int n) const
{
    const Entry* entry = entryAt(n);
    return entry ? entry->picture : nullptr;
}

QLabel* TLinks::Descr(int n) const
{
    const Entry* entry = entryAt(n);
    return entry ? entry->description : nullptr;
}

QLabel* TLinks::Link(int n) const
{
    const Entry* entry = entryAt(n);
    return entry ? entry->link : nullptr;
}

const TLinks::Entry* TLinks::entryAt(int n) const
{
    if (n < 1 || n > MaxLinks || !entriesMade_)
        return nullptr;
    // entries_ is indexed from 0, while entries are counted from 1.
    return &entries_[static_cast<std::size_t>(n - 1)];
}

// All MaxLinks rows are made at once, whatever the course's count, so later loads only fill, show
// and hide them. Every widget is a child of content_ and lives as long as content_ does.
void TLinks::makeEntries()
{
    for (int n = 1; n <= MaxLinks; ++n) {
        Entry& entry = entries_[static_cast<std::size_t>(n - 1)];
        const int top = RowTop(n);
        const int pictureLeft = IsOdd(n) ? OddPictureLeft : EvenPictureLeft;
        const int textLeft = IsOdd(n) ? OddTextLeft : EvenTextLeft;
        // Text is aligned toward its picture: to the left beside a left picture, to the right
        // beside a right one.
        const Qt::Alignment alignment = (IsOdd(n) ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop;

        entry.picture = new QToolButton(content_);
        entry.picture->setAutoRaise(true);
        entry.picture->setGeometry(QRect({pictureLeft, top}, PictureSize));
        entry.picture->setIconSize(PictureSize);
        entry.picture->hide();
        // n is captured by value, so each button reports its own row.
        connect(entry.picture, &QToolButton::clicked, this, [this, n] { SpeedButtonClick(n); });

        entry.description = MakeEntryText(*content_, QRect({textLeft, top}, DescriptionSize), Qt::black, false);
        entry.description->setAlignment(alignment);
        // The link label sits right under the description, at top + 45.
        entry.link = MakeEntryText(*content_, QRect({textLeft, top + DescriptionSize.height()}, LinkLabelSize),
                                   Qt::blue, true);
        entry.link->setAlignment(alignment);
        entry.link->setText(QStringLiteral("Click Here..."));
        entry.link->setCursor(Qt::PointingHandCursor);
        // QLabel has no click signal; this filter turns a left-button release on the label into
        // SpeedButtonClick for its row.
        entry.link->installEventFilter(this);
    }
    entriesMade_ = true;
}

// Needs makeEntries to have run and n to lie within 1 to MaxLinks. The folder and the file name
// are joined with no separator added, so the folder text must end with one. An empty picture name
// always gives no icon.
void TLinks::fillEntry(int n, const LinkEntry& link, const QString& pictureFolder)
{
    const Entry& entry = entries_[static_cast<std::size_t>(n - 1)];
    // A picture that cannot be read leaves the entry without one; its texts still open the link.
    const QImage picture(QString::fromStdString(paths::resolve((pictureFolder + link.picture).toStdString()).string()));
    entry.picture->setIcon(picture.isNull() || link.picture.isEmpty() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
    entry.description->setText(link.label);
    entry.picture->show();
    entry.description->show();
    entry.link->show();
}

int TLinks::LoadLinks(const LinksSource& source)
{
    if (!entriesMade_)
        makeEntries();
    // source_ is kept so that later clicks read the same product file and media folder.
    source_ = source;
    const ProductLinks links(source.productIni);
    for (int n = 1; n <= MaxLinks; ++n) {
        if (n <= links.count()) {
            fillEntry(n, links.entry(n), source.pictureFolder);
        } else {
            const Entry& entry = entries_[static_cast<std::size_t>(n - 1)];
            entry.picture->hide();
            entry.description->hide();
            entry.link->hide();
        }
    }
    // The height reaches the bottom of the last shown row. For example, 3 links give 1 + 76 * 2 +
    // 76 = 229, and 6 links give 457, which is taller than the 410-pixel window, so the vertical
    // scroll bar appears. No links give 0.
    content_->resize(ContentWidth, links.count() > 0 ? RowTop(links.count()) + RowHeight : 0);
    // A new list always starts scrolled to its top.
    scroll_->verticalScrollBar()->setValue(0);
    return links.count();
}

// The entry is read from the product file at the moment of the click, not taken from what
// LoadLinks showed. A fresh LinkResolver is built from the stored media folder and the PDF probe.
// Nothing leads to no action, and Refused shows the resolver's message. Open reaches the desktop
// only through OnOpen, so nothing opens while OnOpen is unset.
void TLinks::SpeedButtonClick(int n)
{
    if (n < 1 || n > MaxLinks)
        return;
    const LinkEntry entry = ProductLinks(source_.productIni).entry(n);
    const LinkResolution resolution = LinkResolver(source_.mediaFolder, *pdfViewer_).resolve(entry.target);
    switch (resolution.outcome) {
    case LinkResolution::Outcome::Nothing:
        break;
    case LinkResolution::Outcome::Refused:
        dialogs_.showError(resolution.error, true);
        break;
    case LinkResolution::Outcome::Open:
        if (OnOpen)
            OnOpen(resolution.url);
        break;
    }
}

bool TLinks::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on one of the link labels is taken, and it is consumed so the
    // label does nothing more with it. Every other event and watched object goes to QWidget's
    // filter. Before makeEntries no row is searched.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton)
        for (int n = 1; n <= MaxLinks && entriesMade_; ++n)
            if (watched == entries_[static_cast<std::size_t>(n - 1)].link) {
                SpeedButtonClick(n);
                return true;
            }
    return QWidget::eventFilter(watched, event);
}

}  // namespace corvala
