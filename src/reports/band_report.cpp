#include "band_report.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace corvala::reports {

namespace {

constexpr double MarginInches = 0.5;
constexpr int WrappingFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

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

}  // namespace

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

QFont TextElement::font() const
{
    QFont font(style_.family);
    font.setPixelSize(style_.pixelSize);
    font.setBold(style_.bold);
    font.setItalic(style_.italic);
    return font;
}

QRectF TextElement::placeOnBand(double bandWidth, double textWidth) const
{
    QRectF place = place_;
    if (centredOnBand_) {
        place.setLeft(0);
        place.setWidth(bandWidth);
    } else if (place.width() <= 0) {
        place.setWidth(textWidth);
    }
    if (place.height() <= 0)
        place.setHeight(QFontMetricsF(font()).height());
    return place;
}

void TextElement::paint(QPainter& painter, double bandWidth, const QDateTime& printedAt) const
{
    const QString shown = shownText(printedAt);
    painter.setFont(font());
    const QRectF place = placeOnBand(bandWidth, QFontMetricsF(font()).horizontalAdvance(shown));
    painter.drawText(place, AlignmentFlags(align_) | Qt::AlignTop | Qt::TextSingleLine, shown);
}

MemoElement::MemoElement(QRectF place, TextStyle style, TextAlign align) : TextElement(place, {}, std::move(style), align) {}

double MemoElement::textHeight() const
{
    if (text_.isEmpty())
        return 0;
    const QRectF bounds = QFontMetricsF(font()).boundingRect(QRectF(0, 0, place_.width(), 1e6), WrappingFlags, text_);
    return bounds.height();
}

double MemoElement::growth(double) const
{
    const double designed = place_.height() > 0 ? place_.height() : QFontMetricsF(font()).height();
    return std::max(0.0, textHeight() - designed);
}

void MemoElement::paint(QPainter& painter, double, const QDateTime&) const
{
    if (text_.isEmpty())
        return;
    painter.setFont(font());
    const QRectF place(place_.left(), place_.top(), place_.width(), std::max(place_.height(), textHeight()));
    painter.drawText(place, Qt::TextWordWrap | AlignmentFlags(align_) | Qt::AlignTop, text_);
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

void LineElement::paint(QPainter& painter, double, const QDateTime&) const
{
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(start_, start_ + QPointF(width_, 0));
}

void PictureElement::paint(QPainter& painter, double, const QDateTime&) const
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

void Band::paint(QPainter& painter, double bandWidth, const QDateTime& printedAt) const
{
    for (const auto& element : elements_)
        element->paint(painter, bandWidth, printedAt);
}

BandReport::BandReport(QPageLayout::Orientation orientation) : orientation_(orientation) {}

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
    return QPageLayout(QPageSize(QPageSize::Letter), orientation_, QMarginsF(margin, margin, margin, margin),
                       QPageLayout::Point);
}

QSizeF BandReport::printableSize() const
{
    return pageLayout().paintRect(QPageLayout::Inch).size() * LayoutDpi;
}

// One run of printing: the painter on the device, the position on the page and the page count.
class BandReport::Printing {
public:
    Printing(const BandReport& report, QPagedPaintDevice& device, const QDateTime& printedAt)
        : report_(report), device_(device), printedAt_(printedAt), page_(report.printableSize()), painter_(&device)
    {
        const double scale = device.logicalDpiX() / LayoutDpi;
        painter_.scale(scale, device.logicalDpiY() / LayoutDpi);
        painter_.setRenderHint(QPainter::Antialiasing);
    }

    bool usable() const { return painter_.isActive(); }
    int pages() const { return pages_; }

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
        if (report_.columnHeader_)
            print(*report_.columnHeader_);
    }

    void print(const Band& band)
    {
        const double height = band.height(page_.width());
        // A band that does not fit goes to a new page, unless it stands at the top of one already.
        if (top_ + height > page_.height() && top_ > pageStart_) {
            device_.newPage();
            ++pages_;
            top_ = 0;
            pageStart_ = 0;
            printColumnHeader();
            pageStart_ = top_;
        }
        painter_.save();
        painter_.translate(0, top_);
        painter_.setClipRect(QRectF(0, 0, page_.width(), height));
        band.paint(painter_, page_.width(), printedAt_);
        painter_.restore();
        top_ += height;
    }

    const BandReport& report_;
    QPagedPaintDevice& device_;
    QDateTime printedAt_;
    QSizeF page_;
    QPainter painter_;
    double top_ = 0;
    double pageStart_ = 0;
    int pages_ = 1;
};

int BandReport::print(QPagedPaintDevice& device, const QDateTime& printedAt) const
{
    if (OnBeforePrint)
        OnBeforePrint();
    // Nothing is printed, not even the title, unless there is a first detail.
    if (!detail_ || !OnNeedData || !OnNeedData())
        return 0;
    device.setPageLayout(pageLayout());
    Printing printing(*this, device, printedAt);
    if (!printing.usable())
        return 0;
    printing.printTitle();
    do
        printing.printWithChildren(*detail_);
    while (OnNeedData());
    return printing.pages();
}

}  // namespace corvala::reports
