/*
 * Paints a picture-and-caption button itself. paintEvent fills the face unless the button is flat,
 * asks drawsEdge whether to frame it, lays out glyph and caption for the chosen layout, and adds a
 * focus ring when focused. Each setter stores its value and schedules a repaint, except
 * setReDrawOnInControl, which only changes how later pointer moves are handled. Enter and leave
 * events record whether the pointer is over the button, and both the edge decision and the repaint
 * on pointer moves read that state.
 */
#include "speed_movie_button.h"

#include "skins/image_button.h"

#include <QPainter>

#include <algorithm>

namespace corvala {

namespace {

constexpr QSize DefaultButtonSize{25, 25};

// Where an element of the given length starts on an axis of the given length: at the margin
// from the near edge (from the far edge when counted backwards), or centred for margin -1.
int placeOnAxis(int axisLength, int contentLength, int margin, bool fromFarEdge)
{
    // Example on a 25-pixel axis with 15 pixels of content: margin -1 gives (25-15)/2 = 5, and
    // margin 3 counted from the far edge gives 25-3-15 = 7.
    if (margin < 0)
        return (axisLength - contentLength) / 2;
    return fromFarEdge ? axisLength - margin - contentLength : margin;
}

}  // namespace

TSpeedMovieButton::TSpeedMovieButton(QWidget* parent) : QAbstractButton(parent)
{
    // TabFocus only: the keyboard can reach the button, but a click does not give it focus.
    setFocusPolicy(Qt::TabFocus);
    resize(DefaultButtonSize);
}

void TSpeedMovieButton::setGlyph(const QPixmap& glyph)
{
    glyph_ = glyph;
    update();
}

void TSpeedMovieButton::setLayout(TButtonLayout layout)
{
    layout_ = layout;
    update();
}

void TSpeedMovieButton::setSpacing(int spacing)
{
    spacing_ = spacing;
    update();
}

void TSpeedMovieButton::setMargin(int margin)
{
    margin_ = margin;
    update();
}

void TSpeedMovieButton::setFlat(bool flat)
{
    flat_ = flat;
    update();
}

void TSpeedMovieButton::setBorder(bool border)
{
    border_ = border;
    update();
}

void TSpeedMovieButton::setReDrawOnInControl(bool redraw)
{
    // No repaint here: the flag only affects what later pointer moves do.
    reDrawOnInControl_ = redraw;
}

void TSpeedMovieButton::setCaptionColor(const QColor& color)
{
    captionColor_ = color;
    update();
}

QSize TSpeedMovieButton::sizeHint() const
{
    // Adds 2 pixels per side around the picture: one for the edge line and one spare inside it.
    return glyph_.isNull() ? DefaultButtonSize : glyph_.size() + QSize(4, 4);
}

bool TSpeedMovieButton::drawsEdge() const
{
    if (!flat_)
        return true;
    // A flat button with the picture under the caption never gets an edge, even while pressed.
    if (layout_ == TButtonLayout::blGlyphUnder)
        return false;
    // A flat button with a border shows its edge only while pressed. Without a border, it also
    // shows it while enabled and under the pointer.
    return isDown() || (mouseInControl_ && isEnabled() && !border_);
}

void TSpeedMovieButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    pointerMoved(true);
}

void TSpeedMovieButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    pointerMoved(false);
}

void TSpeedMovieButton::pointerMoved(bool inside)
{
    mouseInControl_ = inside;
    // A raised button always repaints when the pointer enters or leaves. A flat one repaints only
    // when ReDrawOnInControl is set; otherwise its hover edge waits for the next repaint from
    // another cause.
    if (!flat_ || reDrawOnInControl_)
        update();
}

void TSpeedMovieButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A flat button leaves its face unfilled, so whatever is behind it shows through.
    if (!flat_)
        painter.fillRect(rect(), palette().color(QPalette::Button));
    if (drawsEdge())
        drawEdge(painter);
    // Content stays one pixel inside the edge line.
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    painter.setFont(font());
    if (layout_ == TButtonLayout::blGlyphUnder)
        drawCaptionOverGlyph(painter, inner);
    else
        drawGlyphBesideCaption(painter, inner);
    if (hasFocus())
        drawFocusRing(painter, rect());
}

void TSpeedMovieButton::keyPressEvent(QKeyEvent* event)
{
    // When PressedByEnter reports that it handled the key, the default handling is skipped.
    // Otherwise QAbstractButton handles the key, and it presses the button on Space.
    if (!PressedByEnter(*this, *event))
        QAbstractButton::keyPressEvent(event);
}

// A one-pixel edge: raised at rest and under the pointer, sunk while pressed.
void TSpeedMovieButton::drawEdge(QPainter& painter) const
{
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    const bool sunk = isDown();
    const QRect edge = rect().adjusted(0, 0, -1, -1);
    painter.setPen(sunk ? dark : light);
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.drawLine(edge.topLeft(), edge.bottomLeft());
    painter.setPen(sunk ? light : dark);
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
    painter.drawLine(edge.topRight(), edge.bottomRight());
}

void TSpeedMovieButton::drawCaptionOverGlyph(QPainter& painter, const QRect& inner) const
{
    if (!glyph_.isNull()) {
        // Centred by integer halving, which may overflow: a 30-wide glyph in a 22-wide inner
        // rectangle starts 4 pixels left of it and spills over both sides.
        const QPoint corner(inner.left() + (inner.width() - glyph_.width()) / 2,
                            inner.top() + (inner.height() - glyph_.height()) / 2);
        painter.drawPixmap(corner, glyph_);
    } else {
        // No picture: a plain face, so that the caption still reads as a button.
        painter.fillRect(inner, palette().color(QPalette::Button));
    }
    // A negative margin, the centring value, counts as zero here, so the caption starts at the
    // inner top. Spacing is its left inset, and the caption wraps within the inner rectangle.
    const QRect textBlock = inner.adjusted(spacing_, std::max(margin_, 0), 0, 0);
    painter.setPen(captionColor_);
    painter.drawText(textBlock, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
}

void TSpeedMovieButton::drawGlyphBesideCaption(QPainter& painter, const QRect& inner) const
{
    // A missing picture or an empty caption takes no room and drops the gap, so the other element
    // is placed alone.
    const QSize glyphSize = glyph_.isNull() ? QSize(0, 0) : glyph_.size();
    const QSize textSize = painter.fontMetrics().size(Qt::TextSingleLine, text());
    const bool both = !glyph_.isNull() && !text().isEmpty();
    const int gap = both ? spacing_ : 0;
    const bool horizontal = layout_ == TButtonLayout::blGlyphLeft || layout_ == TButtonLayout::blGlyphRight;
    const bool glyphFirst = layout_ == TButtonLayout::blGlyphLeft || layout_ == TButtonLayout::blGlyphTop;
    QPoint glyphAt, textAt;
    if (horizontal) {
        // Example with glyph 16, caption 30, spacing 4, inner width 60. Margin -1 gives total 50
        // and start 5, so the glyph sits at 5 and the caption at 25. With blGlyphRight and margin
        // 2, start is 60-2-50 = 8, the caption sits at 8 and the glyph at 42, ending 2 from the
        // right.
        const int total = glyphSize.width() + gap + textSize.width();
        const int start = inner.left() + placeOnAxis(inner.width(), total, margin_, !glyphFirst);
        const int glyphX = glyphFirst ? start : start + textSize.width() + gap;
        const int textX = glyphFirst ? start + glyphSize.width() + gap : start;
        // On the other axis each element is centred on its own.
        glyphAt = {glyphX, inner.top() + (inner.height() - glyphSize.height()) / 2};
        textAt = {textX, inner.top() + (inner.height() - textSize.height()) / 2};
    } else {
        const int total = glyphSize.height() + gap + textSize.height();
        const int start = inner.top() + placeOnAxis(inner.height(), total, margin_, !glyphFirst);
        const int glyphY = glyphFirst ? start : start + textSize.height() + gap;
        const int textY = glyphFirst ? start + glyphSize.height() + gap : start;
        glyphAt = {inner.left() + (inner.width() - glyphSize.width()) / 2, glyphY};
        textAt = {inner.left() + (inner.width() - textSize.width()) / 2, textY};
    }
    // While pressed, glyph and caption both shift one pixel right and down.
    const int shift = isDown() ? 1 : 0;
    if (!glyph_.isNull())
        painter.drawPixmap(glyphAt + QPoint(shift, shift), glyph_);
    // A disabled button writes its caption in the palette's disabled button-text colour instead of
    // captionColor.
    painter.setPen(isEnabled() ? captionColor_ : palette().color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(QRect(textAt + QPoint(shift, shift), textSize), Qt::AlignLeft | Qt::AlignTop, text());
}

}  // namespace corvala
