#include "band_report.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QPaintEngine>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace corvala::reports {

namespace {

constexpr double MarginInches = 0.5;

int AlignmentFlags(TextAlign align)
{
    switch (align) {
    case TextAlign::Centre:
        return Qt::AlignHCenter;
    case TextAlign::Right:
        return Qt::AlignRight;
    case TextAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

// The text as a memo lays it out: line feeds end lines, carriage returns show as blanks, as
// QPainter::drawText takes them.
QString MemoText(QString text)
{
    text.replace(QChar('\r'), QChar(' '));
    text.replace(QChar('\n'), QChar::LineSeparator);
    return text;
}

}  // namespace

void WholeElement::paint(QPainter& painter, double bandWidth, const QDateTime& printedAt, const BandSpan& slice) const
{
    if (slice.overlaps(span(bandWidth)))
        paintWhole(painter, bandWidth, printedAt);
}

TextElement::TextElement(QRectF place, QString text, TextStyle style, TextAlign align)
    : place_(place), text_(std::move(text)), style_(std::move(style)), align_(align)
{
}

TextElement& TextElement::centredOnBand()
{
    centredOnBand_ = true;
    align_ = TextAlign::Centre;
    return *this;
}

TextElement& TextElement::shrinkToFit()
{
    shrinkToFit_ = true;
    return *this;
}

const QFont& TextElement::font() const
{
    if (!font_) {
        font_.emplace(style_.family);
        font_->setPixelSize(style_.pixelSize);
        font_->setBold(style_.bold);
        font_->setItalic(style_.italic);
    }
    return *font_;
}

double TextElement::lineHeight() const
{
    if (!lineHeight_)
        lineHeight_ = QFontMetricsF(font()).height();
    return *lineHeight_;
}

QFont TextElement::largestFitting(const std::function<bool(const QFont&)>& fits) const
{
    QFont fitting = font();
    while (fitting.pixelSize() > 1 && !fits(fitting))
        fitting.setPixelSize(fitting.pixelSize() - 1);
    return fitting;
}

std::optional<QFont> TextElement::fittingFont(double bandWidth, const QString& shown) const
{
    // Checked first: the lines of a long report, which never shrink, are painted by the thousand.
    if (!shrinkToFit_)
        return std::nullopt;
    const double width = boxOnBand(bandWidth).width();
    const auto fits = [&](const QFont& candidate) { return QFontMetricsF(candidate).horizontalAdvance(shown) <= width; };
    if (width <= 0 || fits(font()))
        return std::nullopt;
    return largestFitting(fits);
}

QRectF TextElement::boxOnBand(double bandWidth) const
{
    QRectF place = place_;
    if (centredOnBand_) {
        place.setLeft(0);
        place.setWidth(bandWidth);
    }
    if (place.height() <= 0)
        place.setHeight(lineHeight());
    return place;
}

QRectF TextElement::placeOnBand(double bandWidth, const QString& shown) const
{
    QRectF place = boxOnBand(bandWidth);
    if (place.width() <= 0) {
        // Only a text as wide as itself is measured, and again only when it changed; any other is
        // shaped just once, as it is drawn.
        if (measured_.isNull() || shown != measured_) {
            measured_ = shown;
            measuredWidth_ = QFontMetricsF(font()).horizontalAdvance(shown);
        }
        place.setWidth(measuredWidth_);
    }
    return place;
}

BandSpan TextElement::span(double) const
{
    return {place_.top(), place_.top() + (place_.height() > 0 ? place_.height() : lineHeight())};
}

void TextElement::paintWhole(QPainter& painter, double bandWidth, const QDateTime& printedAt) const
{
    const QString shown = shownText(printedAt);
    if (const auto smaller = fittingFont(bandWidth, shown)) {
        // The smaller line stands in the middle of the designed one.
        painter.setFont(*smaller);
        QRectF box = boxOnBand(bandWidth);
        box.translate(0, (lineHeight() - QFontMetricsF(*smaller).height()) / 2);
        if (auto* setter = dynamic_cast<LineSettingEngine*>(painter.paintEngine()))
            if (setter->setLine(box, align_, shown))
                return;
        painter.drawText(box, AlignmentFlags(align_) | Qt::AlignTop | Qt::TextSingleLine, shown);
        return;
    }
    // A font set on the painter is resolved anew for the device, so the painter's own is kept
    // while it is the one wanted, as it is for most of a band's elements.
    if (painter.font() != font())
        painter.setFont(font());
    if (auto* setter = dynamic_cast<LineSettingEngine*>(painter.paintEngine()))
        if (setter->setLine(boxOnBand(bandWidth), align_, shown))
            return;
    painter.drawText(placeOnBand(bandWidth, shown), AlignmentFlags(align_) | Qt::AlignTop | Qt::TextSingleLine, shown);
}

MemoElement::MemoElement(QRectF place, TextStyle style, TextAlign align) : TextElement(place, {}, std::move(style), align) {}

std::unique_ptr<QTextLayout> MemoElement::layOut(double bandWidth) const
{
    if (!shrinkToFit_ || place_.height() <= 0)
        return layOut(bandWidth, font());
    const auto fits = [&](const QFont& candidate) {
        const auto layout = layOut(bandWidth, candidate);
        if (layout->lineCount() == 0)
            return true;
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        return last.y() + last.height() <= place_.height();
    };
    return layOut(bandWidth, largestFitting(fits));
}

std::unique_ptr<QTextLayout> MemoElement::layOut(double bandWidth, const QFont& font) const
{
    auto layout = std::make_unique<QTextLayout>(MemoText(text_), font);
    QTextOption option(Qt::Alignment::fromInt(AlignmentFlags(align_)));
    option.setWrapMode(QTextOption::WordWrap);
    layout->setTextOption(option);
    const double width = place_.width() > 0 ? place_.width() : bandWidth - place_.left();
    layout->beginLayout();
    double top = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, top));
        top += line.height();
    }
    layout->endLayout();
    return layout;
}

double MemoElement::textHeight(double bandWidth) const
{
    if (text_.isEmpty())
        return 0;
    const auto layout = layOut(bandWidth);
    const QTextLine last = layout->lineAt(layout->lineCount() - 1);
    return last.y() + last.height();
}

double MemoElement::growth(double bandWidth) const
{
    const double designed = place_.height() > 0 ? place_.height() : lineHeight();
    return std::max(0.0, textHeight(bandWidth) - designed);
}

BandSpan MemoElement::lineSpan(const QTextLine& line) const
{
    return {place_.top() + line.y(), place_.top() + line.y() + line.height()};
}

std::vector<BandSpan> MemoElement::unbreakable(double bandWidth) const
{
    std::vector<BandSpan> lines;
    if (text_.isEmpty())
        return lines;
    const auto layout = layOut(bandWidth);
    for (int i = 0; i < layout->lineCount(); ++i)
        lines.push_back(lineSpan(layout->lineAt(i)));
    return lines;
}

void MemoElement::paint(QPainter& painter, double bandWidth, const QDateTime&, const BandSpan& slice) const
{
    if (text_.isEmpty())
        return;
    const auto layout = layOut(bandWidth);
    for (int i = 0; i < layout->lineCount(); ++i)
        if (const QTextLine line = layout->lineAt(i); slice.overlaps(lineSpan(line)))
            line.draw(&painter, place_.topLeft());
}

PrintedAtElement::PrintedAtElement(QRectF place, Shows shows, TextStyle style, TextAlign align)
    : TextElement(place, {}, std::move(style), align), shows_(shows)
{
}

QString PrintedAtElement::shownText(const QDateTime& printedAt) const
{
    const QLocale locale;
    return shows_ == Shows::Date ? locale.toString(printedAt.date(), QLocale::ShortFormat)
                                 : locale.toString(printedAt, QLocale::ShortFormat);
}

BandSpan LineElement::span(double) const
{
    return {start_.y() - 0.5, start_.y() + 0.5};
}

void LineElement::paintWhole(QPainter& painter, double, const QDateTime&) const
{
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(start_, start_ + QPointF(width_, 0));
}

BandSpan PictureElement::span(double) const
{
    return {place_.top(), place_.bottom()};
}

void PictureElement::paintWhole(QPainter& painter, double, const QDateTime&) const
{
    if (picture_.isNull())
        return;
    const QSizeF fitted = QSizeF(picture_.size()).scaled(place_.size(), Qt::KeepAspectRatio);
    const QRectF target(place_.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    painter.drawImage(target, picture_);
}

Band& Band::addChild(double height)
{
    children_.push_back(std::make_unique<Band>(height));
    return *children_.back();
}

double Band::height(double bandWidth) const
{
    double growth = 0;
    for (const auto& element : elements_)
        growth = std::max(growth, element->growth(bandWidth));
    return height_ + growth;
}

double Band::breakBefore(double bandWidth, double from, double limit) const
{
    std::vector<BandSpan> spans;
    for (const auto& element : elements_)
        for (const BandSpan& span : element->unbreakable(bandWidth))
            if (span.bottom > from)
                spans.push_back(span);
    // Moving the cut up to the top of a stretch it went through may put it inside another one.
    double cut = limit;
    for (bool moved = true; moved;) {
        moved = false;
        for (const BandSpan& span : spans)
            if (span.top < cut && cut < span.bottom) {
                cut = span.top;
                moved = true;
            }
    }
    return cut;
}

void Band::paint(QPainter& painter, double bandWidth, const QDateTime& printedAt, const BandSpan& slice) const
{
    for (const auto& element : elements_)
        element->paint(painter, bandWidth, printedAt, slice);
}

BandReport::BandReport(QPageLayout::Orientation orientation, QPageSize::PageSizeId paper)
    : orientation_(orientation), paper_(paper)
{
}

Band& BandReport::title(double height)
{
    title_ = std::make_unique<Band>(height);
    return *title_;
}

Band& BandReport::columnHeader(double height)
{
    columnHeader_ = std::make_unique<Band>(height);
    return *columnHeader_;
}

Band& BandReport::detail(double height)
{
    detail_ = std::make_unique<Band>(height);
    return *detail_;
}

QPageLayout BandReport::pageLayout() const
{
    const double margin = MarginInches * 72.0;
    return QPageLayout(QPageSize(paper_), orientation_, QMarginsF(margin, margin, margin, margin),
                       QPageLayout::Point);
}

QSizeF BandReport::printableSize() const
{
    return pageLayout().paintRect(QPageLayout::Inch).size() * LayoutDpi;
}

// One run of printing: the painter on the device, the position on the page and the page count.
class BandReport::Printing {
public:
    Printing(const BandReport& report, ReportPages& pages, const QDateTime& printedAt)
        : report_(report), pages_(pages), printedAt_(printedAt), page_(report.printableSize()),
          painter_(&pages.paintDevice())
    {
        const QPaintDevice& device = pages.paintDevice();
        const double scale = device.logicalDpiX() / LayoutDpi;
        painter_.scale(scale, device.logicalDpiY() / LayoutDpi);
        painter_.setRenderHint(QPainter::Antialiasing);
    }

    bool usable() const { return painter_.isActive(); }
    int pages() const { return pageCount_; }

    void printTitle()
    {
        if (report_.title_)
            print(*report_.title_);
        printColumnHeader();
    }

    void printWithChildren(const Band& band)
    {
        print(band);
        for (const auto& child : band.children())
            printWithChildren(*child);
    }

private:
    void printColumnHeader()
    {
        // The header stays on its page: a header taller than the page is cut off at its bottom.
        if (!report_.columnHeader_)
            return;
        const double height = std::min(report_.columnHeader_->height(page_.width()), page_.height());
        paintSlice(*report_.columnHeader_, {0, height});
        top_ += height;
    }

    // A new page under its column header; a header that would leave no room under it is left out.
    void startPage()
    {
        pages_.newPage();
        ++pageCount_;
        top_ = 0;
        if (roomOnNewPage() > 0)
            printColumnHeader();
        pageStart_ = top_;
    }

    double roomOnNewPage() const
    {
        const double header = report_.columnHeader_ ? report_.columnHeader_->height(page_.width()) : 0;
        return page_.height() - header;
    }

    void print(const Band& band)
    {
        const double height = band.height(page_.width());
        // A band that does not fit goes to a new page when it fits there, unless it stands at the
        // top of one already.
        if (top_ + height > page_.height() && top_ > pageStart_ && height <= roomOnNewPage())
            startPage();
        // What does not fit goes on below the column header of the next page, and so on.
        for (double from = 0;;) {
            const double room = page_.height() - top_;
            double to = height - from <= room ? height : band.breakBefore(page_.width(), from, from + room);
            if (to <= from) {
                // Not even the next line fits: the rest starts on a new page. On a new page there
                // is room, and only a piece that cannot be cut and is taller than the page is cut
                // at the page's end.
                if (top_ > pageStart_) {
                    startPage();
                    continue;
                }
                to = from + room;
            }
            paintSlice(band, {from, to});
            top_ += to - from;
            if (to >= height)
                return;
            from = to;
            startPage();
        }
    }

    // Paints the slice of the band at the current position on the page, and nothing outside it.
    void paintSlice(const Band& band, const BandSpan& slice)
    {
        painter_.save();
        painter_.translate(0, top_ - slice.top);
        painter_.setClipRect(QRectF(0, slice.top, page_.width(), slice.bottom - slice.top));
        band.paint(painter_, page_.width(), printedAt_, slice);
        painter_.restore();
    }

    const BandReport& report_;
    ReportPages& pages_;
    QDateTime printedAt_;
    QSizeF page_;
    QPainter painter_;
    double top_ = 0;
    double pageStart_ = 0;
    int pageCount_ = 1;
};

namespace {

// The pages of one of Qt's paged devices.
class PagedDevicePages final : public ReportPages {
public:
    explicit PagedDevicePages(QPagedPaintDevice& device) : device_(device) {}

    QPaintDevice& paintDevice() override { return device_; }
    void setPageLayout(const QPageLayout& layout) override { device_.setPageLayout(layout); }
    void newPage() override { device_.newPage(); }

private:
    QPagedPaintDevice& device_;
};

}  // namespace

int BandReport::print(QPagedPaintDevice& device, const QDateTime& printedAt) const
{
    PagedDevicePages pages(device);
    return print(pages, printedAt);
}

int BandReport::print(ReportPages& pages, const QDateTime& printedAt) const
{
    if (OnBeforePrint)
        OnBeforePrint();
    // Nothing is printed, not even the title, unless there is a first detail.
    if (!detail_ || !OnNeedData || !OnNeedData())
        return 0;
    pages.setPageLayout(pageLayout());
    Printing printing(*this, pages, printedAt);
    if (!printing.usable())
        return 0;
    printing.printTitle();
    do
        printing.printWithChildren(*detail_);
    while (!pages.failed() && OnNeedData());
    return printing.pages();
}

}  // namespace corvala::reports
