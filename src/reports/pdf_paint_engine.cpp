/*
 * Turns the calls a QPainter makes into the operators of a PDF content stream, one stream for each
 * page, which goes to the PdfDocument when the page ends. updateState() only records the painter's
 * state; each draw call writes what it needs of that state. It writes the clip first through
 * applyClip(), then the shape inside its own q … Q with the painter's transformation, so nothing
 * one shape sets carries over to the next. Painting the PDF cannot show records a reason through
 * refuse(); after that nothing more is drawn and no further page is added. setLine() is a second
 * way in for text: it reads the painter's state itself and lays out one line in a box.
 */
#include "pdf_paint_engine.h"

#include "reports/win_ansi.h"
#include "xbase/code_page.h"

#include <QFontInfo>
#include <QImage>
#include <QPaintDevice>
#include <QPixmap>
#include <QTextItem>

#include <cmath>

namespace corvala::reports {

namespace {

// The PDF's line cap and join for Qt's.
int LineCap(Qt::PenCapStyle cap)
{
    return cap == Qt::RoundCap ? 1 : cap == Qt::SquareCap ? 2 : 0;
}

int LineJoin(Qt::PenJoinStyle join)
{
    // Both of Qt's miter joins, and any other join, map to the PDF's miter join, 0; the miter
    // limit is written in setStroke().
    return join == Qt::RoundJoin ? 1 : join == Qt::BevelJoin ? 2 : 0;
}

}  // namespace

PdfPaintEngine::PdfPaintEngine(PdfDocument& document)
    : QPaintEngine(QPaintEngine::AllFeatures), document_(document)
{
}

bool PdfPaintEngine::begin(QPaintDevice* device)
{
    // Device units per PDF point: a 300 dpi device gives 300 / 72, about 4.17, and a 72 dpi device
    // gives 1.
    unitsPerPoint_ = device->logicalDpiY() / 72.0;
    startPage();
    return true;
}

bool PdfPaintEngine::end()
{
    endPage();
    return true;
}

void PdfPaintEngine::newPage()
{
    endPage();
    startPage();
}

void PdfPaintEngine::startPage()
{
    // A page is added with the layout in force when it starts, even if layout_ changes before it
    // ends.
    pageLayout_ = layout_;
    content_.clear();
    pageClips_.clear();
    // A new content stream starts with the default graphics state, so no font or fill colour is
    // known to be set.
    textFont_.reset();
    textColour_.reset();
    // Device units from the printable area's top left, downwards, to the PDF's points from the
    // paper's bottom left, upwards.
    const QRectF paper = pageLayout_.fullRect(QPageLayout::Point);
    const QRectF printable = pageLayout_.paintRect(QPageLayout::Point);
    const double scale = 1 / unitsPerPoint_;
    // With a 595 by 842 point sheet whose printable area starts 36 points in, device (0, 0) lands
    // at (36, 806); at 300 dpi, 100 device units down become 24 points down.
    content_.matrix(QTransform(scale, 0, 0, -scale, printable.left(), paper.height() - printable.top())).op("cm");
}

void PdfPaintEngine::endPage()
{
    // A non-empty pageClips_ means the q that applyClip() opened is still open.
    if (!pageClips_.empty())
        content_.op("Q");
    // Once something has been refused, this page and every later page are dropped.
    if (!unwritable_)
        document_.addPage(pageLayout_, content_.data());
    content_.clear();
}

void PdfPaintEngine::refuse(const QString& what)
{
    if (!unwritable_)
        unwritable_ = what;
}

void PdfPaintEngine::updateState(const QPaintEngineState& state)
{
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyTransform)
        matrix_ = state.transform();
    if (dirty & DirtyPen)
        pen_ = state.pen();
    if (dirty & DirtyBrush)
        brush_ = state.brush();
    if (dirty & DirtyFont)
        font_ = state.font();
    if (dirty & DirtyBackgroundMode)
        backgroundMode_ = state.backgroundMode();
    if (dirty & DirtyCompositionMode)
        composition_ = state.compositionMode();
    if (dirty & DirtyOpacity)
        opacity_ = state.opacity();
    if (dirty & DirtyHints)
        smoothPictures_ = state.renderHints().testFlag(QPainter::SmoothPixmapTransform);
    if (dirty & (DirtyClipPath | DirtyClipRegion)) {
        // A clip is set in the coordinates of its time; the transformation is taken first.
        QPainterPath clip;
        if (dirty & DirtyClipPath)
            clip = state.clipPath();
        else
            clip.addRegion(state.clipRegion());
        switch (state.clipOperation()) {
        case Qt::NoClip:
            clips_.clear();
            clipEnabled_ = false;
            break;
        case Qt::ReplaceClip:
            // Clips are kept in device coordinates, mapped by the matrix in force when they were
            // set, because applyClip() writes them under the page's base matrix alone.
            clips_.assign(1, matrix_.map(clip));
            clipEnabled_ = true;
            break;
        case Qt::IntersectClip:
            // Each intersecting clip is kept as its own path; applyClip() writes them in turn, and
            // only their intersection is painted.
            clips_.push_back(matrix_.map(clip));
            clipEnabled_ = true;
            break;
        }
    }
    if (dirty & DirtyClipEnabled)
        clipEnabled_ = state.isClipEnabled();
}

bool PdfPaintEngine::writablePainting()
{
    if (unwritable_)
        return false;
    // The checks run in order, so only the first of these failures becomes the recorded reason.
    if (composition_ != QPainter::CompositionMode_SourceOver)
        refuse(QStringLiteral("a composition mode other than drawing over"));
    else if (opacity_ < 1)
        refuse(QStringLiteral("painting that is not opaque"));
    else if (matrix_.type() == QTransform::TxProject)
        refuse(QStringLiteral("a perspective transformation"));
    return !unwritable_;
}

std::optional<QColor> PdfPaintEngine::solidColour(const QBrush& brush)
{
    // A brush that paints nothing is not refused: the shape simply goes without that stroke or
    // fill.
    if (brush.style() == Qt::NoBrush || brush.color().alpha() == 0)
        return std::nullopt;
    if (brush.style() != Qt::SolidPattern) {
        refuse(QStringLiteral("a brush that is not one colour"));
        return std::nullopt;
    }
    // The colours written carry no alpha, so a partly transparent colour is refused rather than
    // painted opaque.
    if (brush.color().alpha() < 255) {
        refuse(QStringLiteral("a colour that is not opaque"));
        return std::nullopt;
    }
    return brush.color();
}

void PdfPaintEngine::applyClip()
{
    static const std::vector<QPainterPath> None;
    const std::vector<QPainterPath>& wanted = clipEnabled_ ? clips_ : None;
    // If the wanted clips equal those in force nothing is written, so consecutive draws under one
    // clip share a single q.
    if (wanted == pageClips_)
        return;
    // A clip only narrows the one in force: the state from before it is restored first.
    if (!pageClips_.empty()) {
        content_.op("Q");
        // Q also undoes any font and fill colour set inside the clip's q, so the text state
        // remembered for them is forgotten.
        textFont_.reset();
        textColour_.reset();
    }
    pageClips_ = wanted;
    if (pageClips_.empty())
        return;
    content_.op("q");
    // The paths are written under the page's base matrix alone, since the clip's q comes before
    // any shape's cm; W n intersects without painting.
    for (const QPainterPath& clip : pageClips_)
        content_.path(clip).op(clip.fillRule() == Qt::OddEvenFill ? "W* n" : "W n");
}

void PdfPaintEngine::setStroke(const QColor& colour)
{
    // A pen's width, and its dashes, are in the painter's units unless it is cosmetic: then they
    // are in the device's, whatever the transformation.
    const bool cosmetic = pen_.isCosmetic() || pen_.widthF() == 0;
    // The transformation's average scale: a matrix scaling by 2 both ways has determinant 4,
    // giving 2, so a cosmetic pen 1 unit wide is written 0.5 and shows 1 device unit after the cm.
    const double scale = std::sqrt(std::abs(matrix_.determinant()));
    const double width = cosmetic && scale > 0 ? pen_.widthF() / scale : pen_.widthF();
    content_.colour(colour).op("RG");
    content_.number(width).op("w");
    content_.number(LineCap(pen_.capStyle())).op("J");
    content_.number(LineJoin(pen_.joinStyle())).op("j");
    if (pen_.joinStyle() == Qt::MiterJoin || pen_.joinStyle() == Qt::SvgMiterJoin)
        content_.number(std::max(1.0, pen_.miterLimit())).op("M");
    if (pen_.style() != Qt::SolidLine) {
        // Dashes are measured in pen widths; a hairline's in device units.
        const double unit = width > 0 ? width : (scale > 0 ? 1 / scale : 1);
        content_.op("[");
        for (const double dash : pen_.dashPattern())
            content_.number(dash * unit);
        content_.op("]").number(pen_.dashOffset() * unit).op("d");
    }
}

std::optional<std::string_view> PdfPaintEngine::beginShape(bool fillable, Qt::FillRule rule)
{
    if (!writablePainting())
        return std::nullopt;
    // Without a pen, solidColour() is not asked, so the absent stroke cannot cause a refusal.
    const std::optional<QColor> stroke = pen_.style() == Qt::NoPen ? std::nullopt : solidColour(pen_.brush());
    const std::optional<QColor> fill = fillable ? solidColour(brush_) : std::nullopt;
    // solidColour() may have refused; and with neither a stroke nor a fill there is nothing to
    // paint.
    if (unwritable_ || (!stroke && !fill))
        return std::nullopt;
    // The clip goes before the shape's q, so the shape's closing Q leaves the clip in force for
    // the next shape.
    applyClip();
    content_.op("q").matrix(matrix_).op("cm");
    if (stroke)
        setStroke(*stroke);
    if (fill)
        content_.colour(*fill).op("rg");
    const bool evenOdd = rule == Qt::OddEvenFill;
    // The painting operator the caller passes to endShape() after the path: S strokes, f fills, B
    // does both, and the asterisk selects the even-odd rule.
    if (!fill)
        return std::string_view("S");
    if (!stroke)
        return std::string_view(evenOdd ? "f*" : "f");
    return std::string_view(evenOdd ? "B*" : "B");
}

void PdfPaintEngine::endShape(std::string_view paint)
{
    // The Q undoes the shape's cm and colours, so textColour_ and textFont_ stay true afterwards.
    content_.op(paint).op("Q");
}

void PdfPaintEngine::drawPath(const QPainterPath& path)
{
    if (const auto paint = beginShape(true, path.fillRule())) {
        content_.path(path);
        endShape(*paint);
    }
}

void PdfPaintEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode)
{
    if (pointCount < 2)
        return;
    // A polyline is neither filled nor closed; the other modes close the outline with h and fill
    // by their rule.
    const bool closed = mode != PolylineMode;
    if (const auto paint = beginShape(closed, mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill)) {
        content_.point(points[0]).op("m");
        for (int i = 1; i < pointCount; ++i)
            content_.point(points[i]).op("l");
        if (closed)
            content_.op("h");
        endShape(*paint);
    }
}

void PdfPaintEngine::drawLines(const QLineF* lines, int lineCount)
{
    if (const auto paint = beginShape(false, Qt::WindingFill)) {
        for (int i = 0; i < lineCount; ++i)
            content_.point(lines[i].p1()).op("m").point(lines[i].p2()).op("l");
        endShape(*paint);
    }
}

void PdfPaintEngine::drawRects(const QRectF* rects, int rectCount)
{
    if (const auto paint = beginShape(true, Qt::WindingFill)) {
        for (int i = 0; i < rectCount; ++i)
            content_.point(rects[i].topLeft()).number(rects[i].width()).number(rects[i].height()).op("re");
        endShape(*paint);
    }
}

void PdfPaintEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source)
{
    // A bitmap is painted in the pen's colour where it is set, which an image does not do.
    if (pixmap.depth() == 1) {
        refuse(QStringLiteral("a bitmap"));
        return;
    }
    drawImage(target, pixmap.toImage(), source);
}

void PdfPaintEngine::drawImage(const QRectF& target, const QImage& image, const QRectF& source, Qt::ImageConversionFlags)
{
    // The source rectangle is widened to whole pixels and cut to the image; an empty result draws
    // nothing.
    const QRect part = source.toAlignedRect() & image.rect();
    if (!writablePainting() || part.isEmpty())
        return;
    applyClip();
    // imageName() writes the image object to the file, not to the content stream, so it can come
    // between content operators.
    const std::string name = document_.imageName(image, part, smoothPictures_);
    // An image fills the square from (0, 0) to (1, 1), its first row at the top.
    content_.op("q").matrix(matrix_).op("cm");
    // With target (10, 20, 100, 50), the square's (0, 0) goes to (10, 70) and (1, 1) to (110, 20),
    // so the image's top row lands at the target's top.
    content_.matrix(QTransform(target.width(), 0, 0, -target.height(), target.left(), target.bottom())).op("cm");
    content_.name(name).op("Do").op("Q");
}

void PdfPaintEngine::drawTextItem(const QPointF& at, const QTextItem& text)
{
    if (!writablePainting())
        return;
    if (text.renderFlags().testFlag(QTextItem::RightToLeft)) {
        refuse(QStringLiteral("right-to-left text"));
        return;
    }
    char32_t refused = 0;
    // WinAnsiBytes reports the first character it cannot encode, and the refusal names that
    // character.
    const std::optional<std::string> bytes = WinAnsiBytes(text.text(), &refused);
    if (!bytes) {
        refuse(QStringLiteral("the character %1").arg(QString::fromStdString(xbase::DescribeCharacter(refused))));
        return;
    }
    const QFont font = text.font();
    // Text is written only in a standard font with the same widths, so Qt's layout and the PDF's
    // agree; any other font is refused.
    const PdfFont* standard = fonts_.fontFor(font);
    if (!standard) {
        refuse(QStringLiteral("the font %1").arg(QFontInfo(font).family()));
        return;
    }
    // Text takes the pen's colour; with no colour, or no characters, nothing is written and
    // nothing is refused.
    if (const std::optional<QColor> colour = solidColour(pen_.brush()); colour && !bytes->empty()) {
        applyClip();
        writeText(*bytes, *standard, *colour, at);
    }
}

namespace {

// The text as a single line shows it: line ends and tabs as blanks.
QString SingleLine(const QString& text)
{
    QString line = text;
    for (QChar& character : line)
        if (character == QChar('\n') || character == QChar('\r') || character == QChar('\t'))
            character = QChar(' ');
    return line;
}

}  // namespace

bool PdfPaintEngine::setLine(const QRectF& place, TextAlign align, const QString& text)
{
    // The painter hands its changes to the engine as it draws; here it does not draw.
    syncState();
    // Once painting has been refused, the line counts as handled with nothing written.
    if (unwritable_)
        return true;
    // False marks a line this route does not write: a decorated one, one on an opaque background,
    // one in a font no standard font stands for, or one with characters outside WinAnsi.
    if (font_.underline() || font_.overline() || font_.strikeOut() || backgroundMode_ == Qt::OpaqueMode)
        return false;
    const PdfFont* font = fonts_.fontFor(font_);
    const std::optional<std::string> bytes = WinAnsiBytes(SingleLine(text));
    if (!font || !bytes)
        return false;
    // With nothing to show, or with painting refused just now, the line counts as handled with
    // nothing written.
    if (pen_.style() == Qt::NoPen || bytes->empty() || !writablePainting())
        return true;
    const std::optional<QColor> colour = solidColour(pen_.brush());
    if (!colour)
        return true;
    const double width = font->width(*bytes);
    QRectF box = place;
    // With no width, the box takes the text's width, so the line never overflows sideways and
    // alignment has no effect.
    if (box.width() <= 0)
        box.setWidth(width);
    // For a box 100 wide and text 40 wide, right alignment starts the text at 60 and centring
    // starts it at 30.
    const double offset = align == TextAlign::Right    ? box.width() - width
                          : align == TextAlign::Centre ? (box.width() - width) / 2
                                                       : 0;
    // A line that overflows its place is cut off at its edges.
    const bool overflows = width > box.width() || font->lineHeight > box.height();
    applyClip();
    if (overflows) {
        QPainterPath edges;
        edges.addRect(box);
        // The box is mapped into device coordinates, because this clip, like the ones applyClip()
        // writes, is not under the painter's cm.
        content_.op("q").path(matrix_.map(edges)).op("W n");
    }
    // The baseline sits one ascent below the box's top.
    writeText(*bytes, *font, *colour, QPointF(box.left() + offset, box.top() + font->ascent));
    if (overflows) {
        content_.op("Q");
        // The Q drops any font or colour that writeText() set inside it, so they are forgotten.
        textFont_.reset();
        textColour_.reset();
    }
    return true;
}

void PdfPaintEngine::writeText(std::string_view bytes, const PdfFont& font, const QColor& colour, QPointF at)
{
    content_.op("BT");
    // Tf and rg are part of the graphics state and last past ET, so they are written only when
    // they change.
    if (textFont_ != font.standard) {
        // The size goes into the text matrix, so the font is selected at size 1.
        content_.name(document_.fontName(font.standard)).number(1).op("Tf");
        textFont_ = font.standard;
    }
    if (textColour_ != colour.rgb()) {
        content_.colour(colour).op("rg");
        textColour_ = colour.rgb();
    }
    // The font's size is in the text matrix, which draws its glyphs upright in the device's
    // downward units.
    const double size = font.size;
    const QPointF origin = matrix_.map(at);
    // With the identity transformation, size 12 and origin (50, 100), this gives the matrix (12,
    // 0, 0, -12, 50, 100), which turns the glyphs the right way up against the page's upward flip.
    content_.matrix(QTransform(size * matrix_.m11(), size * matrix_.m12(), -size * matrix_.m21(),
                               -size * matrix_.m22(), origin.x(), origin.y()))
        .op("Tm");
    // Each call is its own BT … ET, so the text matrix starts afresh every time.
    content_.string(bytes).op("Tj").op("ET");
}

}  // namespace corvala::reports
