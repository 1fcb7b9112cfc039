#pragma once

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QTextLayout;
class QTextLine;

namespace corvala::reports {

// Layout units: pixels at 96 per inch, whatever the device's resolution.
inline constexpr double LayoutDpi = 96.0;

struct TextStyle {
    QString family = QStringLiteral("Arial");
    int pixelSize = 13;
    bool bold = false;
    bool italic = false;
};

// The reports' serif type.
inline TextStyle Times(int pixelSize, bool bold = false, bool italic = false)
{
    return TextStyle{QStringLiteral("Times New Roman"), pixelSize, bold, italic};
}

enum class TextAlign { Left, Centre, Right };

// A stretch of a band from one height to another, in layout pixels from the band's top: what an
// element occupies, or the part of a band printed on one page.
struct BandSpan {
    double top = 0;
    double bottom = 0;

    bool overlaps(const BandSpan& other) const { return top < other.bottom && other.top < bottom; }
};

// Something printed on a band, placed relative to the band's top-left corner.
class BandElement {
public:
    virtual ~BandElement() = default;
    // How far below its designed bottom the element reaches once its content is known.
    virtual double growth(double bandWidth) const { return (void)bandWidth, 0.0; }
    // The stretches the element needs printed whole on one page, top to bottom: its place, or
    // each line of a memo. A band taller than a page is cut between them, never through one.
    virtual std::vector<BandSpan> unbreakable(double bandWidth) const = 0;
    // Paints what of the element lies in the slice of the band that the page shows.
    virtual void paint(QPainter& painter, double bandWidth, const QDateTime& printedAt,
                       const BandSpan& slice) const = 0;
};

// An element printed in one piece, on the page whose slice of the band holds it.
class WholeElement : public BandElement {
public:
    std::vector<BandSpan> unbreakable(double bandWidth) const override { return {span(bandWidth)}; }
    void paint(QPainter& painter, double bandWidth, const QDateTime& printedAt, const BandSpan& slice) const override;

protected:
    virtual BandSpan span(double bandWidth) const = 0;
    virtual void paintWhole(QPainter& painter, double bandWidth, const QDateTime& printedAt) const = 0;
};

// A paint engine that sets a line of text itself, from its font's widths, without Qt's text
// layout: quicker on reports of many thousands of lines. It draws what
// QPainter::drawText(place, alignment | Qt::AlignTop | Qt::TextSingleLine, text) would, in the
// painter's font, pen and transformation: the line at the top of its place, aligned in it and cut
// off where it overflows it; a place of no width is as wide as the line. It answers false, having
// drawn nothing, for a line that Qt is to lay out.
class LineSettingEngine {
public:
    virtual bool setLine(const QRectF& place, TextAlign align, const QString& text) = 0;

protected:
    ~LineSettingEngine() = default;
};

// A line of text: a fixed label, or a data label whose text the report's owner sets. A width of
// 0 takes the text's own width; a centred element with no left is centred on the band.
class TextElement : public WholeElement {
public:
    TextElement(QRectF place, QString text, TextStyle style = {}, TextAlign align = TextAlign::Left);
    void setText(QString text) { text_ = std::move(text); }
    const QString& text() const { return text_; }
    // Centres the element on the whole band, whatever its left and width.
    TextElement& centredOnBand();
    // Sets a text too wide for its place (a line) or too tall for it (a memo) in a smaller size
    // of its font, the largest that fits, instead of running past it.
    TextElement& shrinkToFit();

protected:
    virtual QString shownText(const QDateTime& printedAt) const { return (void)printedAt, text_; }
    BandSpan span(double bandWidth) const override;
    void paintWhole(QPainter& painter, double bandWidth, const QDateTime& printedAt) const override;
    // The element's place on the band, as wide as the band when centred on it, as high as a line
    // when it has no height; no wider than 0 when it takes the text's width.
    QRectF boxOnBand(double bandWidth) const;
    // The place with the shown text's width where it takes it.
    QRectF placeOnBand(double bandWidth, const QString& shown) const;
    // The style's font and the height of its lines, made when first asked for: a report of
    // thousands of rows paints each element thousands of times.
    const QFont& font() const;
    double lineHeight() const;
    // The style's font in the largest pixel size, at most its own, in which the text fits.
    QFont largestFitting(const std::function<bool(const QFont&)>& fits) const;

    QRectF place_;
    QString text_;
    TextStyle style_;
    TextAlign align_;
    bool centredOnBand_ = false;
    bool shrinkToFit_ = false;

private:
    mutable std::optional<QFont> font_;
    mutable std::optional<double> lineHeight_;
    // A smaller font than the style's when the line shrinks to fit and is too wide in its own.
    std::optional<QFont> fittingFont(double bandWidth, const QString& shown) const;

    // The last text measured for a width of its own, a column heading say, and its width.
    mutable QString measured_;
    mutable double measuredWidth_ = 0;
};

// A text that wraps its words at its width and grows downwards with them; a page break may fall
// between its lines.
class MemoElement final : public TextElement {
public:
    MemoElement(QRectF place, TextStyle style = {}, TextAlign align = TextAlign::Left);
    double growth(double bandWidth) const override;
    std::vector<BandSpan> unbreakable(double bandWidth) const override;
    void paint(QPainter& painter, double bandWidth, const QDateTime& printedAt, const BandSpan& slice) const override;

private:
    // The text laid out in the font at the memo's width, each line placed under the one before.
    std::unique_ptr<QTextLayout> layOut(double bandWidth, const QFont& font) const;
    // The text laid out in its font: the memo's own, or the smaller one that fits its designed
    // height when it shrinks to fit.
    std::unique_ptr<QTextLayout> layOut(double bandWidth) const;
    double textHeight(double bandWidth) const;
    BandSpan lineSpan(const QTextLine& line) const;
};

// The date, or the date and time, at which the report is printed.
class PrintedAtElement final : public TextElement {
public:
    enum class Shows { Date, DateAndTime };
    PrintedAtElement(QRectF place, Shows shows, TextStyle style = {}, TextAlign align = TextAlign::Left);

private:
    QString shownText(const QDateTime& printedAt) const override;
    Shows shows_;
};

// A horizontal line, one layout pixel thick.
class LineElement final : public WholeElement {
public:
    LineElement(QPointF start, double width) : start_(start), width_(width) {}

private:
    BandSpan span(double bandWidth) const override;
    void paintWhole(QPainter& painter, double bandWidth, const QDateTime& printedAt) const override;

    QPointF start_;
    double width_;
};

// A picture scaled into its place, keeping its proportions.
class PictureElement final : public WholeElement {
public:
    PictureElement(QRectF place, QImage picture) : place_(place), picture_(std::move(picture)) {}
    void setPicture(QImage picture) { picture_ = std::move(picture); }
    const QImage& picture() const { return picture_; }

private:
    BandSpan span(double bandWidth) const override;
    void paintWhole(QPainter& painter, double bandWidth, const QDateTime& printedAt) const override;

    QRectF place_;
    QImage picture_;
};

// A strip of the page of a designed height, with its elements and the child bands that print
// right after it.
class Band {
public:
    explicit Band(double height) : height_(height) {}

    template <typename Element, typename... Arguments>
    Element& add(Arguments&&... arguments)
    {
        auto element = std::make_unique<Element>(std::forward<Arguments>(arguments)...);
        Element& added = *element;
        elements_.push_back(std::move(element));
        return added;
    }
    Band& addChild(double height);

    // The height the band takes with its content: its designed height plus the growth of its
    // tallest memo.
    double height(double bandWidth) const;
    // Where a page may end in the band below `from`: the lowest height, at most `limit`, that cuts
    // through no element's unbreakable stretch; `from` or less when none below it fits.
    double breakBefore(double bandWidth, double from, double limit) const;
    // Paints the elements' parts in the slice, the painter's origin at the band's top.
    void paint(QPainter& painter, double bandWidth, const QDateTime& printedAt, const BandSpan& slice) const;
    const std::vector<std::unique_ptr<Band>>& children() const { return children_; }

private:
    double height_;
    std::vector<std::unique_ptr<BandElement>> elements_;
    std::vector<std::unique_ptr<Band>> children_;
};

// The pages a report is printed on: a paint device that the report's layout is set on and that
// starts one page after another. Qt's printers and PDF writer are such pages, and so is a device of
// our own that is no QPagedPaintDevice.
class ReportPages {
public:
    virtual ~ReportPages() = default;
    virtual QPaintDevice& paintDevice() = 0;
    virtual void setPageLayout(const QPageLayout& layout) = 0;
    // Ends the page and starts the next one.
    virtual void newPage() = 0;
    // True once nothing printed on the pages can be of use any more: the report stops printing.
    virtual bool failed() const { return false; }
};

// A report laid out in bands on paper of its size (Letter unless chosen) with half-inch margins: a title band on the first
// page, a column header band at the top of every page, and a detail band (with its children)
// printed as long as the owner says a detail follows. A report without any detail is not printed.
// A band that does not fit in what is left of a page starts the next page; a band taller than a
// page starts where it is and goes on over as many pages as it needs, cut between memo lines.
class BandReport {
public:
    explicit BandReport(QPageLayout::Orientation orientation, QPageSize::PageSizeId paper = QPageSize::Letter);

    Band& title(double height);
    Band& columnHeader(double height);
    Band& detail(double height);

    // Called once before anything is printed: the owner prepares its data.
    std::function<void()> OnBeforePrint;
    // Called before every detail: the owner fills the detail band's texts and answers whether a
    // detail follows.
    std::function<bool()> OnNeedData;

    // The page layout the report is designed for, to set on a printer or PDF writer.
    QPageLayout pageLayout() const;
    // The page's printable width and height in layout pixels.
    QSizeF printableSize() const;

    // Prints the report on the device, whose page layout it sets; the number of pages printed, 0
    // when there was no detail and nothing was printed. Pages that fail end the printing early.
    int print(QPagedPaintDevice& device, const QDateTime& printedAt = QDateTime::currentDateTime()) const;
    int print(ReportPages& pages, const QDateTime& printedAt = QDateTime::currentDateTime()) const;

private:
    class Printing;

    QPageLayout::Orientation orientation_;
    QPageSize::PageSizeId paper_;
    std::unique_ptr<Band> title_;
    std::unique_ptr<Band> columnHeader_;
    std::unique_ptr<Band> detail_;
};

}  // namespace corvala::reports
