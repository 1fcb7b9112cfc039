/*
 * Renders every image of a demo skin from the colours and font families held in theme_, using
 * QPainter on QImage. picture() builds full-size screens and windows in a fixed order: background
 * chrome, then panels with optional caption headers, then role-styled texts, then a window emblem
 * on top. button(), moviePanelButton() and moviePanelArrow() paint onto a transparent canvas and
 * then pass it to flattenOnKey, which returns 24-bit images whose see-through pixels hold the
 * transparent key colour. startupAnimation(), feedback() and certificateSeal() start from
 * picture() or a plain fill and then paint extra marks over the result, while the file-local
 * helpers supply shared gradients, fitted text and the glyph set.
 */
#include "skin_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvala::demo {

namespace {

constexpr int BannerBottom = 112;
constexpr int WindowHeadingHeight = 34;
constexpr int MinimumTextPixels = 9;

// Builds a top-to-bottom gradient spanning only the given y range. Fills outside that range repeat
// the end colours, so a band gradient stays within the band.
QLinearGradient vertical(const Gradient& colors, qreal top, qreal bottom)
{
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, colors.top);
    gradient.setColorAt(1, colors.bottom);
    return gradient;
}

// Blends the two colours linearly: amount 0 gives a, 1 gives b, and 0.25 moves a quarter of the
// way towards b. The result is always fully opaque, because the alpha of both inputs is ignored.
QColor mix(const QColor& a, const QColor& b, qreal amount)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * amount),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * amount),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * amount));
}

// Sets sizes in pixels rather than points, so text size does not depend on the screen resolution.
// This matters because every layout in this file is measured in image pixels.
QFont pixelFont(const QString& family, int pixels, int weight = QFont::Normal, bool italic = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Draws the text with the largest font up to the font's own size that fits the rectangle
// whole, so that no caption or message is ever clipped.
void drawFittedText(QPainter& painter, const QRectF& rect, int flags, const QString& text, QFont font)
{
    // Steps down one pixel at a time from the font's starting size and stops at the first size
    // whose wrapped bounding box fits the rectangle. The smallest size tried is 10, so when
    // nothing fits, the text is drawn at 10 pixels. A 34-pixel heading that fits at 27 is drawn at
    // 27. A starting size of 9 or less is used unchanged.
    for (int pixels = font.pixelSize(); pixels > MinimumTextPixels; --pixels) {
        font.setPixelSize(pixels);
        const QRectF needed = QFontMetricsF(font).boundingRect(rect, flags, text);
        if (needed.width() <= rect.width() && needed.height() <= rect.height())
            break;
    }
    painter.setFont(font);
    painter.drawText(rect, flags, text);
}

// Draws a soft drop shadow and then the shape on top. The shadow is made of three faint black
// copies shifted down and to the right, with offsets (2.1,3), (1.4,2) and (0.7,1) and radii
// growing by the same step. Where the copies overlap they darken, so the shadow is deepest nearest
// the shape.
void drawShadowedRoundedRect(QPainter& painter, const QRectF& rect, qreal radius, const QBrush& fill,
                             const QColor& border)
{
    painter.setPen(Qt::NoPen);
    for (int step = 3; step >= 1; --step) {
        painter.setBrush(QColor(0, 0, 0, 16));
        painter.drawRoundedRect(rect.translated(step * 0.7, step), radius + step, radius + step);
    }
    painter.setBrush(fill);
    painter.setPen(QPen(border, 1));
    // Insetting by half a pixel puts the 1-pixel border on pixel centres, so antialiasing keeps it
    // sharp instead of smearing it over two rows.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void drawStar(QPainter& painter, const QRectF& r)
{
    QPainterPath star;
    const QPointF centre = r.center();
    // The inner points sit at 45% of the outer radius, which sets how deep the notches between the
    // five arms are.
    const qreal outer = std::min(r.width(), r.height()) / 2, inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        // Ten points spaced 36° apart, starting straight up at -90°. Even points lie on the outer
        // radius and odd points on the inner one, so the tips alternate with the notches.
        const qreal angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const qreal radius = i % 2 == 0 ? outer : inner;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        i == 0 ? star.moveTo(point) : star.lineTo(point);
    }
    star.closeSubpath();
    painter.drawPath(star);
}

// Draws a symbol into the square centred in r, in one colour.
void drawGlyph(QPainter& painter, Glyph glyph, const QRectF& area, const QColor& color)
{
    // Every symbol is drawn on a 12 by 12 grid fitted into the largest square centred in area. For
    // a 24-pixel square the unit is 2, giving a main pen 2.6 wide and a thin pen 1.8 wide. The
    // minimum pen widths keep very small glyphs visible.
    const qreal side = std::min(area.width(), area.height());
    const QRectF r(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    const qreal unit = side / 12.0;
    const QPen line(color, std::max(1.2, unit * 1.3), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QPen thin(color, std::max(1.0, unit * 0.9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    auto at = [&](qreal x, qreal y) { return QPointF(r.left() + x * unit, r.top() + y * unit); };
    // The pen and brush are saved and restored around the switch, so the caller's painter state
    // survives any case. Glyph::None draws nothing.
    painter.save();
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::None:
        break;
    case Glyph::Help:
        // The question mark is the only text glyph. It is sized to 95% of the square and is not
        // fitted, because a single character always fits.
        painter.setFont(pixelFont(QStringLiteral("DejaVu Sans"), static_cast<int>(std::round(side * 0.95)), QFont::Bold));
        painter.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
        break;
    case Glyph::Minimize:
        painter.drawLine(at(2.5, 9.5), at(9.5, 9.5));
        break;
    case Glyph::Close:
        painter.drawLine(at(2.5, 2.5), at(9.5, 9.5));
        painter.drawLine(at(9.5, 2.5), at(2.5, 9.5));
        break;
    case Glyph::ArrowLeft:
    case Glyph::ArrowRight: {
        const bool left = glyph == Glyph::ArrowLeft;
        // The left arrow is the right arrow mirrored across the grid: x becomes 12 minus x, so the
        // tip at 11 moves to 1.
        auto x = [&](qreal value) { return left ? 12 - value : value; };
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(QPolygonF({at(x(1.5), 4.6), at(x(6.5), 4.6), at(x(6.5), 1.8), at(x(11), 6),
                                       at(x(6.5), 10.2), at(x(6.5), 7.4), at(x(1.5), 7.4)}));
        break;
    }
    case Glyph::FlagOutline:
    case Glyph::FlagFilled:
        // The flag's pole uses the thicker pen. Only the cloth's brush differs between the outline
        // and filled variants.
        painter.drawLine(at(3, 1.5), at(3, 11));
        painter.setPen(thin);
        painter.setBrush(glyph == Glyph::FlagFilled ? QBrush(color) : QBrush(Qt::NoBrush));
        painter.drawPolygon(QPolygonF({at(3, 2), at(10, 2), at(8, 4.5), at(10, 7), at(3, 7)}));
        break;
    case Glyph::Play:
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(QPolygonF({at(3, 1.5), at(10.5, 6), at(3, 10.5)}));
        break;
    case Glyph::Pause:
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRect(QRectF(at(2.5, 2), at(5, 10)));
        painter.drawRect(QRectF(at(7, 2), at(9.5, 10)));
        break;
    case Glyph::Stop:
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(at(2.5, 2.5), at(9.5, 9.5)), unit * 0.6, unit * 0.6);
        break;
    case Glyph::Directory:
        for (int row = 0; row < 3; ++row) {
            const qreal y = 3 + row * 3;
            painter.drawPoint(at(2, y));
            painter.drawLine(at(4.5, y), at(10.5, y));
        }
        break;
    case Glyph::Challenge:
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        drawStar(painter, QRectF(at(0.5, 0.8), at(11.5, 11.8)));
        break;
    case Glyph::Test:
        painter.setPen(thin);
        painter.drawRoundedRect(QRectF(at(2, 1), at(10, 11)), unit, unit);
        painter.drawPolyline(QPolygonF({at(3.5, 4), at(4.5, 5), at(6.3, 2.8)}));
        painter.drawLine(at(7, 4), at(8.8, 4));
        painter.drawPolyline(QPolygonF({at(3.5, 8), at(4.5, 9), at(6.3, 6.8)}));
        painter.drawLine(at(7, 8), at(8.8, 8));
        break;
    case Glyph::Exhibit:
        painter.setPen(thin);
        painter.drawRect(QRectF(at(1.5, 2.5), at(10.5, 9.5)));
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(QPolygonF({at(2.5, 8.8), at(5.5, 5), at(7.3, 7.2), at(8.3, 6.2), at(9.6, 8.8)}));
        painter.drawEllipse(at(8, 4.3), unit * 0.9, unit * 0.9);
        break;
    case Glyph::Hint:
        painter.setPen(thin);
        painter.drawEllipse(at(6, 4.8), unit * 3.3, unit * 3.3);
        painter.drawLine(at(4.6, 9.6), at(7.4, 9.6));
        painter.drawLine(at(5, 11), at(7, 11));
        break;
    case Glyph::Reference:
    case Glyph::Book:
        painter.setPen(thin);
        // Two quadrilaterals meeting at the spine at x=6 form an open book. The Reference variant
        // adds two short text lines on the left page.
        painter.drawPolygon(QPolygonF({at(6, 3), at(1, 2), at(1, 10), at(6, 11)}));
        painter.drawPolygon(QPolygonF({at(6, 3), at(11, 2), at(11, 10), at(6, 11)}));
        if (glyph == Glyph::Reference) {
            painter.drawLine(at(2.6, 5), at(4.6, 5.4));
            painter.drawLine(at(2.6, 7), at(4.6, 7.4));
        }
        break;
    case Glyph::Report:
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRect(QRectF(at(1.5, 7), at(3.8, 10.5)));
        painter.drawRect(QRectF(at(4.9, 4), at(7.2, 10.5)));
        painter.drawRect(QRectF(at(8.3, 1.5), at(10.6, 10.5)));
        break;
    case Glyph::Home:
        painter.drawPolyline(QPolygonF({at(1, 6.5), at(6, 1.8), at(11, 6.5)}));
        painter.setPen(thin);
        painter.drawPolyline(QPolygonF({at(2.8, 5.4), at(2.8, 10.5), at(9.2, 10.5), at(9.2, 5.4)}));
        painter.drawRect(QRectF(at(5, 7.3), at(7, 10.5)));
        break;
    case Glyph::Steps:
        painter.drawPolyline(QPolygonF({at(1, 10.5), at(4, 10.5), at(4, 7.5), at(7, 7.5), at(7, 4.5),
                                        at(10, 4.5), at(10, 1.5)}));
        break;
    case Glyph::Check:
        painter.drawPolyline(QPolygonF({at(2, 6.5), at(4.8, 9.3), at(10, 2.8)}));
        break;
    case Glyph::Cross:
        painter.drawLine(at(2.5, 2.5), at(9.5, 9.5));
        painter.drawLine(at(9.5, 2.5), at(2.5, 9.5));
        break;
    case Glyph::Info:
        painter.drawLine(at(6, 5.5), at(6, 10));
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(at(6, 2.8), unit * 0.95, unit * 0.95);
        break;
    case Glyph::Warning:
        painter.setPen(thin);
        painter.drawPolygon(QPolygonF({at(6, 1), at(11.3, 10.8), at(0.7, 10.8)}));
        painter.setPen(line);
        painter.drawLine(at(6, 4.6), at(6, 7.4));
        painter.drawPoint(at(6, 9.2));
        break;
    }
    painter.restore();
}

// The centre's mark: a ring in the accent colour holding a symbol.
void drawEmblem(QPainter& painter, const QRectF& r, Glyph glyph, const SkinTheme& theme)
{
    // The ring fills the largest circle centred in r.
    const qreal side = std::min(r.width(), r.height());
    const QRectF circle(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    // The gradient's centre is shifted up and to the left of the circle's centre, so the lit side
    // falls towards the upper left.
    QRadialGradient glow(circle.center() - QPointF(side * 0.2, side * 0.25), side * 0.75);
    glow.setColorAt(0, theme.accent.lighter(150));
    glow.setColorAt(1, theme.accent.darker(130));
    painter.setPen(QPen(theme.accent.lighter(170), std::max(1.0, side / 30)));
    painter.setBrush(glow);
    painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
    // The glyph is inset by 24% of the side on each edge, so it fills the middle 52% of the ring
    // and stays clear of the border.
    drawGlyph(painter, glyph, circle.adjusted(side * 0.24, side * 0.24, -side * 0.24, -side * 0.24), Qt::white);
}

void drawDiagonalStripes(QPainter& painter, const QRect& area, const QColor& color)
{
    painter.save();
    painter.setClipRect(area);
    painter.setPen(QPen(color, 10));
    // Stripes are 26 pixels apart and start one area height to the left, so the slanted lines also
    // reach the lower-left corner. Each line climbs height+10 and overshoots 5 pixels above and
    // below, so clipping leaves no gaps at the ends. The clip rectangle keeps the stripes inside
    // area.
    for (int x = area.left() - area.height(); x < area.right() + area.height(); x += 26)
        painter.drawLine(x, area.bottom() + 5, x + area.height() + 10, area.top() - 5);
    painter.restore();
}

// Flattens a button drawn with transparency onto the key colour: pixels mostly covered are
// blended with the colour the button is expected to sit on, the rest become the key.
QImage flattenOnKey(const QImage& drawn, const QColor& surround)
{
    // The output has no alpha channel. Transparency survives only as pixels that exactly match the
    // key colour.
    QImage result(drawn.size(), QImage::Format_RGB888);
    const QRgb key = SkinPainter::transparentKey().rgb();
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor pixel = QColor::fromRgba(line[x]);
            // Pixels with alpha under 110 (about 43% cover) become the key outright. This keeps
            // faint antialiased fringes out of the 24-bit image.
            if (pixel.alpha() < 110) {
                result.setPixel(x, y, key);
                continue;
            }
            // Pixels at or above the threshold are blended over surround by their cover. For
            // example, alpha 204 gives a cover of 0.8: 80% of the drawn colour and 20% of the
            // background the button will sit on.
            const qreal cover = pixel.alphaF();
            QColor opaque = pixel;
            opaque.setAlpha(255);
            result.setPixelColor(x, y, mix(surround, opaque, cover));
        }
    }
    // The lower-left pixel is forced to the key whatever was drawn there. The header's Bitmap kind
    // marks this pixel as the one that names the transparent colour.
    result.setPixel(0, drawn.height() - 1, key);
    return result;
}

}  // namespace

// The image is opaque RGB32. Every branch fills the whole image first, because QImage does not
// clear new pixels.
QImage SkinPainter::picture(const PictureDesign& design) const
{
    QImage image(design.size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int width = design.size.width(), height = design.size.height();
    const QFont bodyFont = pixelFont(theme_.bodyFamily, 14);

    // Window chrome is a gradient body with an optional 34-pixel heading band and a two-line
    // frame. Every other chrome draws a backdrop below a title strip of stripHeight pixels.
    if (design.chrome == Chrome::Window) {
        painter.fillRect(image.rect(), vertical(theme_.window, 0, height));
        if (!design.heading.isEmpty()) {
            const QRect band(0, 0, width, WindowHeadingHeight);
            painter.fillRect(band, QColor(0, 0, 0, 50));
            painter.fillRect(QRect(0, WindowHeadingHeight - 2, width, 2), theme_.accent);
            painter.setPen(theme_.heading);
            drawFittedText(painter, band.adjusted(14, 0, -14, -2), Qt::AlignVCenter | Qt::AlignLeft, design.heading,
                           pixelFont(theme_.headingFamily, 19, QFont::Bold));
        }
        painter.setPen(QPen(theme_.accent, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(0.5, 0.5, width - 1, height - 1));
        painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
        painter.drawRect(QRectF(2.5, 2.5, width - 5, height - 5));
    } else {
        const int strip = design.stripHeight;
        // The backdrop gradient starts below the strip. The strip is painted over rows 0 to
        // strip-1 afterwards.
        painter.fillRect(image.rect(), vertical(theme_.backdrop, strip, height));
        if (design.chrome == Chrome::Screen) {
            // On Screen chrome the banner runs from the strip to y=112, so a 24-pixel strip leaves
            // an 88-pixel banner. This is followed by an accent rule and a faint 6-pixel shadow
            // under y=112.
            const QRect banner(0, strip, width, BannerBottom - strip);
            painter.fillRect(banner, vertical(theme_.banner, banner.top(), banner.bottom()));
            // Striped banners put the stripes in the rightmost 220 pixels and use a single 4-pixel
            // accent rule. Plain banners use a 2-pixel rule above a darker 1-pixel line.
            if (theme_.stripedBanner) {
                drawDiagonalStripes(painter, QRect(width - 220, banner.top(), 220, banner.height()),
                                    QColor(255, 255, 255, 14));
                painter.fillRect(QRect(0, BannerBottom - 4, width, 4), theme_.accent);
            } else {
                painter.fillRect(QRect(0, BannerBottom - 5, width, 2), theme_.accent);
                painter.fillRect(QRect(0, BannerBottom - 2, width, 1), theme_.accent.darker(140));
            }
            painter.fillRect(QRect(0, BannerBottom, width, 6), QColor(0, 0, 0, 26));
            // With an emblem, the heading and subheading start 16 pixels right of it; without one
            // they start at x=28. Both are fitted into the width that remains, less a 24-pixel
            // right margin.
            const int textLeft = design.emblem ? design.emblem->right() + 16 : 28;
            if (design.emblem)
                drawEmblem(painter, *design.emblem, design.emblemGlyph, theme_);
            painter.setPen(theme_.heading);
            drawFittedText(painter, QRect(textLeft, strip + 10, width - textLeft - 24, 44),
                           Qt::AlignLeft | Qt::AlignBottom, design.heading,
                           pixelFont(theme_.headingFamily, 34, QFont::Bold));
            painter.setPen(theme_.subheading);
            drawFittedText(painter, QRect(textLeft, strip + 56, width - textLeft - 24, 24),
                           Qt::AlignLeft | Qt::AlignTop, design.subheading, pixelFont(theme_.bodyFamily, 15));
        }
        // The title bar is drawn after the banner, so it always covers the top strip rows.
        const QRect bar(0, 0, width, strip);
        painter.fillRect(bar, theme_.titleBar);
        painter.fillRect(QRect(0, strip - 1, width, 1), theme_.accent.darker(120));
        // Strips under 18 pixels get no title. Strips of 22 or more use a 15-pixel font, and
        // smaller strips use 13.
        if (strip >= 18) {
            painter.setPen(theme_.titleBarText);
            const QString title = design.chrome == Chrome::StripScreen ? design.heading
                                                                       : QStringLiteral("Orvendale Training");
            // Strip screens keep their left corner free for the mark-question button.
            const int left = design.chrome == Chrome::StripScreen ? 48 : 14;
            // The title's right edge is fixed at x=338 whatever the image width. With the
            // StripScreen left edge of 48, the text gets 290 pixels.
            drawFittedText(painter, QRect(left, 0, 338 - left, strip), Qt::AlignVCenter | Qt::AlignLeft, title,
                           pixelFont(theme_.headingFamily, strip >= 22 ? 15 : 13, QFont::Bold));
        }
    }

    // Panels are drawn in list order, so later panels overlap earlier ones.
    for (const Panel& panel : design.panels) {
        const QRectF rect = QRectF(panel.rect);
        switch (panel.role) {
        case PanelRole::Card:
            drawShadowedRoundedRect(painter, rect, 6, theme_.card, theme_.cardBorder);
            break;
        case PanelRole::SkinArea:
            drawShadowedRoundedRect(painter, rect, 4, theme_.dark.toQColor(), theme_.dark.toQColor().darker(125));
            break;
        case PanelRole::Band:
            drawShadowedRoundedRect(painter, rect, 4, vertical(theme_.banner, rect.top(), rect.bottom()),
                                    theme_.accent);
            break;
        case PanelRole::Screen:
            drawShadowedRoundedRect(painter, rect, 3, theme_.screenArea, theme_.accent.darker(150));
            break;
        }
        // The caption header is 24 pixels tall and clipped to the panel's rounded inner outline.
        // This keeps its square fill out of the rounded corners. Clipping is saved and restored so
        // the text that follows is not clipped.
        if (!panel.caption.isEmpty()) {
            const QRectF header(rect.left() + 1, rect.top() + 1, rect.width() - 2, 24);
            QPainterPath clip;
            clip.addRoundedRect(rect.adjusted(1, 1, -1, -1), 5, 5);
            painter.save();
            painter.setClipPath(clip);
            painter.fillRect(header, vertical(theme_.banner, header.top(), header.bottom()));
            painter.fillRect(QRectF(header.left(), header.bottom(), header.width(), 1.5), theme_.accent);
            painter.restore();
            painter.setPen(theme_.heading);
            drawFittedText(painter, header.adjusted(10, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft, panel.caption,
                           pixelFont(theme_.headingFamily, 15, QFont::Bold));
        }
    }

    // Windows use white as the default text colour and larger Body and Strong sizes. Other chromes
    // draw text on cards in cardText.
    const bool window = design.chrome == Chrome::Window;
    for (const PictureText& text : design.texts) {
        QFont font = bodyFont;
        QColor color = window ? QColor(255, 255, 255) : theme_.cardText;
        switch (text.role) {
        case TextRole::FieldLabel:
            font = pixelFont(theme_.bodyFamily, 14, QFont::Bold);
            break;
        case TextRole::Body:
            font = pixelFont(theme_.bodyFamily, window ? 17 : 14);
            break;
        case TextRole::Strong:
            font = pixelFont(theme_.headingFamily, window ? 22 : 17, QFont::Bold);
            break;
        case TextRole::Note:
            font = pixelFont(theme_.bodyFamily, 12, QFont::Normal, true);
            // Notes on cards are the card text moved 15% towards the card colour, which mutes them
            // slightly.
            color = window ? theme_.subheading : mix(theme_.cardText, theme_.card, 0.15);
            break;
        case TextRole::Link:
            font = pixelFont(theme_.bodyFamily, 14, QFont::Bold);
            font.setUnderline(true);
            color = window ? theme_.subheading : theme_.accent.darker(130);
            break;
        case TextRole::Heading:
            font = pixelFont(theme_.headingFamily, 24, QFont::Bold);
            color = window ? theme_.heading : theme_.cardText;
            break;
        }
        painter.setPen(color);
        // Word wrap is added to every text's alignment, so the fitting loop measures wrapped
        // height against the rectangle.
        drawFittedText(painter, text.rect, text.alignment | Qt::TextWordWrap, text.text, font);
    }
    // A window's emblem is drawn after the texts, so it sits on top of any text that overlaps it.
    // On Screen chrome the emblem was drawn before the headings.
    if (window && design.emblem)
        drawEmblem(painter, *design.emblem, design.emblemGlyph, theme_);
    painter.end();
    return image;
}

// Draws the button in premultiplied ARGB on a transparent canvas. The result is then flattened
// onto the background the button is expected to sit on.
QImage SkinPainter::button(const ButtonDesign& design) const
{
    QImage drawn(design.size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The outline is inset more on the right and bottom, which leaves room for the shadow offset
    // by one pixel.
    const QRectF outline = QRectF(drawn.rect()).adjusted(0.5, 0.5, -1.5, -1.5);
    // The corner radius is a quarter of the shorter side, clamped to between 2.5 and 9. A
    // 24-pixel-tall button has a 22.5-pixel outline, which gives a radius of about 5.6.
    const qreal radius = std::clamp(std::min(outline.width(), outline.height()) / 4.0, 2.5, 9.0);

    // Primary and Secondary have their own face gradients, and every other style uses the
    // title-button gradient. Secondary buttons also take their own text colour and a border
    // darkened from the card border.
    const Gradient& face = design.style == ButtonStyle::Primary     ? theme_.primaryButton
                           : design.style == ButtonStyle::Secondary ? theme_.secondaryButton
                                                                    : theme_.titleButton;
    const QColor ink = design.style == ButtonStyle::Secondary ? theme_.secondaryText : theme_.primaryText;
    const QColor border = design.style == ButtonStyle::Secondary ? theme_.cardBorder.darker(125) : theme_.buttonBorder;

    // Title-bar buttons get no shadow, since they sit flush in the strip.
    if (design.style != ButtonStyle::TitleBar) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 60));
        painter.drawRoundedRect(outline.translated(1, 1), radius, radius);
    }
    painter.setBrush(vertical(face, outline.top(), outline.bottom()));
    painter.setPen(QPen(border, 1));
    painter.drawRoundedRect(outline, radius, radius);
    // A soft highlight over the upper half gives the face its depth.
    QLinearGradient shine(0, outline.top(), 0, outline.center().y());
    shine.setColorAt(0, QColor(255, 255, 255, 70));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shine);
    // The shine covers only the upper half of the face and fades to nothing at the middle. Its
    // radius is one less so it stays inside the border.
    painter.drawRoundedRect(outline.adjusted(1.5, 1.5, -1.5, -outline.height() / 2), radius - 1, radius - 1);

    // The content margin is 1 for title-bar buttons. Otherwise it is an eighth of the shorter
    // side, capped at 4.
    const qreal margin = design.style == ButtonStyle::TitleBar ? 1.0 : std::min(4.0, std::min(outline.width(), outline.height()) / 8.0);
    const QRectF inner = outline.adjusted(margin, margin, -margin, -margin);
    // The caption size follows the button height: half the height minus 2, clamped to 10–17. A
    // 30-pixel button gets 13-pixel text.
    const QFont captionFont = pixelFont(theme_.bodyFamily, std::clamp(design.size.height() / 2 - 2, 10, 17), QFont::Bold);
    painter.setPen(ink);
    // Four layouts are possible. A glyph alone, a caption alone, a tile with the glyph stacked
    // over the caption when the width is under twice the height, or a row with the glyph beside
    // the caption.
    if (design.caption.isEmpty()) {
        const qreal inset = design.style == ButtonStyle::TitleBar ? 0.5 : std::min(inner.width(), inner.height()) * 0.1;
        drawGlyph(painter, design.glyph, inner.adjusted(inset, inset, -inset, -inset), ink);
    } else if (design.glyph == Glyph::None) {
        drawFittedText(painter, inner, Qt::AlignCenter | Qt::TextWordWrap, design.caption, captionFont);
    } else if (design.size.width() < design.size.height() * 2) {
        // Tile: the symbol over the caption.
        const qreal captionHeight = std::max(13.0, inner.height() * 0.34);
        // The caption strip takes at least 13 pixels or 34% of the inner height. The glyph gets
        // what is left above it.
        const QRectF symbol(inner.left(), inner.top() + 1, inner.width(), inner.height() - captionHeight - 2);
        drawGlyph(painter, design.glyph, symbol, ink);
        // Narrow lettering keeps long words such as "Reference" whole on the small tiles.
        drawFittedText(painter, QRectF(outline.left() + 2, inner.bottom() - captionHeight, outline.width() - 4, captionHeight),
                       Qt::AlignCenter, design.caption, pixelFont(QStringLiteral("Liberation Sans Narrow"), 13, QFont::Bold));
    } else {
        // Row layout centres the glyph, the 6-pixel gap and the caption as one group. With an
        // inner width of 100, a 20-pixel symbol and 50 pixels of text, the group is 76 wide and
        // starts 12 pixels in.
        const qreal symbolSide = std::min(inner.height() * 0.8, 20.0);
        const QFont font = captionFont;
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(design.caption);
        // Capping the group at the inner width pins overlong captions to the left edge. The
        // fitting loop then shrinks them.
        const qreal total = std::min(inner.width(), symbolSide + 6 + textWidth);
        const qreal left = inner.left() + (inner.width() - total) / 2;
        drawGlyph(painter, design.glyph, QRectF(left, inner.center().y() - symbolSide / 2, symbolSide, symbolSide), ink);
        drawFittedText(painter, QRectF(left + symbolSide + 6, inner.top(), inner.right() - left - symbolSide - 6, inner.height()),
                       Qt::AlignVCenter | Qt::AlignLeft, design.caption, font);
    }
    painter.end();

    // Title-bar buttons are flattened onto the title bar colour, and buttons on windows onto the
    // window gradient 60% of the way down. All others are flattened onto the card colour.
    const QColor surround = design.style == ButtonStyle::TitleBar ? theme_.titleBar
                            : design.onWindow ? mix(theme_.window.top, theme_.window.bottom, 0.6)
                                              : theme_.card;
    return flattenOnKey(drawn, surround);
}

// Each of the eight frames redraws the whole window and then adds a row of eight dots, one of
// which is lit. Stepping the lit dot from frame to frame moves the light along the row.
std::vector<GifFrame> SkinPainter::startupAnimation(QSize size) const
{
    constexpr int Dots = 8;
    const int width = size.width(), height = size.height();
    std::vector<GifFrame> frames;
    for (int lit = 0; lit < Dots; ++lit) {
        PictureDesign design{size, Chrome::Window};
        design.emblem = QRect(width / 2 - 34, 22, 68, 68);
        design.texts = {{QRect(10, 96, width - 20, 46), QStringLiteral("Orvendale Training"), TextRole::Heading},
                        {QRect(10, 142, width - 20, 24), QStringLiteral("Orvendale Learning Centre"), TextRole::Body},
                        {QRect(10, height - 34, width - 20, 20), QStringLiteral("Starting, please wait"), TextRole::Note}};
        QImage image = picture(design);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (int dot = 0; dot < Dots; ++dot) {
            // Distance counts how many steps the lit dot is ahead of this dot, wrapping around the
            // row. The lit dot is brightest, the one just behind it is a darker accent, and the
            // rest are faded. When lit is 0, dot 7 has distance 1, so the trail wraps to the right
            // end.
            const int distance = (lit - dot + Dots) % Dots;
            painter.setBrush(distance == 0   ? theme_.accent.lighter(130)
                             : distance == 1 ? theme_.accent.darker(110)
                                             : mix(theme_.window.bottom, QColor(255, 255, 255), 0.25));
            // Dots are 18 pixels apart and centred, so they run from 63 pixels left of centre to
            // 63 pixels right of it, 52 pixels above the bottom edge.
            painter.drawEllipse(QPointF(width / 2.0 - (Dots - 1) * 9 + dot * 18, height - 52), 4.5, 4.5);
        }
        painter.end();
        // Each frame is stored with the value 110 alongside its image.
        frames.push_back({image, 110});
    }
    return frames;
}

// Twelve frames of twelve dots arranged in a ring, with a book glyph in the middle. Each frame
// advances the brightest dot by one position clockwise.
std::vector<GifFrame> SkinPainter::waitingLogo(QSize size) const
{
    constexpr int Frames = 12;
    std::vector<GifFrame> frames;
    for (int frame = 0; frame < Frames; ++frame) {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(image.rect(), vertical(theme_.window, 0, size.height()));
        const QPointF centre(size.width() / 2.0, size.height() / 2.0);
        const qreal radius = std::min(size.width(), size.height()) * 0.36;
        for (int spoke = 0; spoke < Frames; ++spoke) {
            const qreal angle = 2 * std::numbers::pi * spoke / Frames - std::numbers::pi / 2;
            // Age is how many frames ago this spoke was the brightest. Colour fades over eight
            // steps towards the window colour, so spokes aged 8 to 11 match the background colour
            // exactly.
            const int age = (frame - spoke + Frames) % Frames;
            const QColor color = mix(theme_.accent.lighter(140), theme_.window.bottom, std::min(1.0, age / 8.0));
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)), 4.2, 4.2);
        }
        // The book is drawn in a fixed 26-pixel square, whatever the image size.
        drawGlyph(painter, Glyph::Book, QRectF(centre.x() - 13, centre.y() - 13, 26, 26), QColor(255, 255, 255));
        painter.end();
        frames.push_back({image, 80});
    }
    return frames;
}

// Draws a banner-coloured frame with a 2-pixel accent border. The video area is filled with the
// screen colour inside a darker 1-pixel outline.
QImage SkinPainter::movieFrame(QSize size, QRect videoArea) const
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(image.rect(), vertical(theme_.banner, 0, size.height()));
    painter.setPen(QPen(theme_.accent, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(image.rect()).adjusted(1, 1, -1, -1));
    painter.setPen(QPen(theme_.accent.darker(140), 1));
    // The outline sits two pixels outside videoArea, so filling the area afterwards does not cover
    // it.
    painter.drawRect(QRectF(videoArea).adjusted(-2.5, -2.5, 1.5, 1.5));
    painter.fillRect(videoArea, theme_.screenArea);
    painter.end();
    return image;
}

// The picture is a square badge area on the left with the verdict text to its right. The text
// starts at x equal to the image height, which reserves a square the height of the image for the
// badge.
QImage SkinPainter::feedback(QSize size, bool correct) const
{
    PictureDesign design{size, Chrome::Window};
    const QColor mark = correct ? QColor(46, 160, 80) : QColor(196, 52, 52);
    design.texts = {{QRect(size.height(), 10, size.width() - size.height() - 10, size.height() - 20),
                     correct ? QStringLiteral("Correct!") : QStringLiteral("Incorrect"), TextRole::Heading,
                     Qt::AlignVCenter | Qt::AlignLeft}};
    QImage image = picture(design);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The badge is inset 16 pixels, so on an 80-pixel-tall image it is a 48-pixel circle.
    const QRectF badge(16, 16, size.height() - 32, size.height() - 32);
    painter.setPen(QPen(mark.lighter(140), 2));
    painter.setBrush(mark);
    painter.drawEllipse(badge);
    drawGlyph(painter, correct ? Glyph::Check : Glyph::Cross, badge.adjusted(10, 10, -10, -10), Qt::white);
    painter.end();
    return image;
}

// The seal is sized to the width or to 80% of the height, whichever is smaller, and sits at the
// top centre. That leaves the lower part for two ribbon tails.
QImage SkinPainter::certificateSeal(QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min<qreal>(size.width(), size.height() * 0.8);
    const QRectF seal((size.width() - side) / 2, 0, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme_.accent.darker(120));
    // Each tail is centred 18% of the side left or right of centre and runs from the seal's middle
    // to the bottom edge. Its lower end has a notch cut 10% of the side deep.
    for (const qreal direction : {-1.0, 1.0}) {
        const qreal x = seal.center().x() + direction * side * 0.18;
        painter.drawPolygon(QPolygonF({QPointF(x - side * 0.12, seal.center().y()), QPointF(x + side * 0.12, seal.center().y()),
                                       QPointF(x + side * 0.12, size.height()), QPointF(x, size.height() - side * 0.1),
                                       QPointF(x - side * 0.12, size.height())}));
    }
    // The emblem is drawn after the ribbons, so it covers their upper ends.
    drawEmblem(painter, seal, Glyph::Book, theme_);
    painter.end();
    return image;
}

// Fills the panel with a subtle gradient around the dark colour, plus faint horizontal lines every
// 8 pixels starting at y=6.
QImage SkinPainter::moviePanelBackground(QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const QColor base = theme_.dark.toQColor();
    painter.fillRect(image.rect(), vertical({base.lighter(108), base.darker(106)}, 0, size.height()));
    painter.setPen(QColor(255, 255, 255, 60));
    for (int y = 6; y < size.height(); y += 8)
        painter.drawLine(0, y, size.width(), y);
    painter.end();
    return image;
}

// The player writes the page's name on this face in one of three colours: a flat face and a
// thin border keep every one of them readable wherever the caption falls.
QImage SkinPainter::moviePanelButton(QSize size) const
{
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor face = theme_.movieButtonFace;
    // The border goes darker on light faces and lighter on dark ones, so it contrasts with the
    // face either way.
    painter.setPen(QPen(face.lightness() > 128 ? face.darker(140) : face.lighter(190), 1));
    painter.setBrush(face);
    painter.drawRoundedRect(QRectF(drawn.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.end();
    // Both movie panel images are flattened onto the panel's dark colour, the same colour
    // moviePanelBackground is built around.
    return flattenOnKey(drawn, theme_.dark.toQColor());
}

// Draws a right-pointing accent triangle with a darker border. It is then flattened to the keyed
// 24-bit form like the buttons.
QImage SkinPainter::moviePanelArrow(QSize size) const
{
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme_.accent.darker(150), 1));
    painter.setBrush(theme_.accent);
    // Its edges stay 1.5 pixels inside the right and bottom edges, so the border line is not cut
    // off.
    const qreal w = size.width() - 1.5, h = size.height() - 1.5;
    painter.drawPolygon(QPolygonF({QPointF(0.5, 0.5), QPointF(w, h / 2), QPointF(0.5, h)}));
    painter.end();
    return flattenOnKey(drawn, theme_.dark.toQColor());
}

}  // namespace corvala::demo
