/*
 * Produces the files that demo course links point to: four small bitmaps drawn in a skin's
 * colours, and a PDF guide for a course. Each LinkPicture pairs a file name, a caption and a glyph
 * function. DrawLinkPicture paints the shared frame, sets a 2-pixel accent pen with no brush, lets
 * the glyph draw inside GlyphArea, then adds the caption. WriteLinkPictures stops at the first
 * bitmap that cannot be saved, so the pictures before it stay written.
 */
#include "link_materials.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <functional>
#include <vector>

namespace corvala::demo {

namespace fs = std::filesystem;

namespace {

// The glyph area spans x 10 to 45 and y 8 to 48, clear of the caption rectangle that starts at y
// 52.
constexpr QSize LinkPictureSize{55, 75};
// The area above the caption that the glyph takes.
constexpr QRectF GlyphArea{10, 8, 35, 40};

struct LinkPicture {
    const char* file;
    QString caption;
    // The glyph receives a painter already holding the accent pen and no brush; it may change the
    // brush, as DrawDisc does.
    std::function<void(QPainter&, const SkinTheme&)> glyph;
};

void DrawGlobe(QPainter& painter, const SkinTheme&)
{
    // The globe is inset to y 10 to 45. The inner ellipse gives up a quarter of the 35-pixel width
    // on each side, leaving 17.5 pixels, which draws a meridian.
    const QRectF globe = GlyphArea.adjusted(0, 2, 0, -3);
    painter.drawEllipse(globe);
    painter.drawEllipse(globe.adjusted(globe.width() / 4, 0, -globe.width() / 4, 0));
    painter.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
    painter.drawLine(QPointF(globe.center().x(), globe.top()), QPointF(globe.center().x(), globe.bottom()));
}

void DrawDocument(QPainter& painter, const SkinTheme&)
{
    // The page is 27 pixels wide with its top-right corner cut 8 pixels on each side. The four
    // lines fall at y 22, 28, 34 and 40, above the bottom at 48.
    const QRectF page = GlyphArea.adjusted(4, 0, -4, 0);
    QPainterPath outline;
    outline.moveTo(page.topLeft());
    outline.lineTo(page.right() - 8, page.top());
    outline.lineTo(page.right(), page.top() + 8);
    outline.lineTo(page.bottomRight());
    outline.lineTo(page.bottomLeft());
    outline.closeSubpath();
    painter.drawPath(outline);
    for (int line = 0; line < 4; ++line) {
        const double y = page.top() + 14 + line * 6;
        painter.drawLine(QPointF(page.left() + 4, y), QPointF(page.right() - 4, y));
    }
}

void DrawDisc(QPainter& painter, const SkinTheme& theme)
{
    const QRectF disc = GlyphArea.adjusted(0, 2, 0, -3);
    painter.drawEllipse(disc);
    // The hole is filled with the card colour, so it reads as the background showing through a 10
    // × 10 centre.
    painter.setBrush(theme.card);
    painter.drawEllipse(QRectF(disc.center() - QPointF(5, 5), QSizeF(10, 10)));
}

void DrawWorkbook(QPainter& painter, const SkinTheme&)
{
    // The sheet spans y 12 to 44 and is split by two inner lines into three columns and by three
    // inner lines into four rows.
    const QRectF sheet = GlyphArea.adjusted(0, 4, 0, -4);
    painter.drawRect(sheet);
    for (int column = 1; column < 3; ++column)
        painter.drawLine(QPointF(sheet.left() + column * sheet.width() / 3, sheet.top()),
                         QPointF(sheet.left() + column * sheet.width() / 3, sheet.bottom()));
    for (int row = 1; row < 4; ++row)
        painter.drawLine(QPointF(sheet.left(), sheet.top() + row * sheet.height() / 4),
                         QPointF(sheet.right(), sheet.top() + row * sheet.height() / 4));
}

QImage DrawLinkPicture(const LinkPicture& picture, const SkinTheme& theme)
{
    // The picture has no alpha channel; the card colour fills it first.
    QImage image(LinkPictureSize, QImage::Format_RGB888);
    image.fill(theme.card);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme.cardBorder, 1));
    // The half-pixel offset puts the 1-pixel antialiased border on whole pixels along the image's
    // edge.
    painter.drawRect(QRectF(0.5, 0.5, LinkPictureSize.width() - 1, LinkPictureSize.height() - 1));
    painter.setPen(QPen(theme.accent, 2));
    painter.setBrush(Qt::NoBrush);
    picture.glyph(painter, theme);
    QFont font(theme.bodyFamily);
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(theme.cardText);
    painter.drawText(QRect(0, 52, LinkPictureSize.width(), 20), Qt::AlignCenter, picture.caption);
    return image;
}

}  // namespace

// Returns a default DemoResult when all four files are saved. Otherwise it returns a failure
// naming the first path that could not be written.
DemoResult WriteLinkPictures(const fs::path& skinFolder, const SkinTheme& theme)
{
    const std::vector<LinkPicture> pictures{
        {"linkweb.bmp", QStringLiteral("Web"), DrawGlobe},
        {"linkguide.bmp", QStringLiteral("Guide"), DrawDocument},
        {"linkdisc.bmp", QStringLiteral("Disc"), DrawDisc},
        {"linkbook.bmp", QStringLiteral("Book"), DrawWorkbook},
    };
    for (const LinkPicture& picture : pictures) {
        const fs::path file = skinFolder / picture.file;
        if (!DrawLinkPicture(picture, theme).save(QString::fromStdString(file.string()), "BMP"))
            return DemoResult::failure("cannot write " + file.string());
    }
    return {};
}

DemoResult WriteCourseGuide(const course::CourseDescription& course, const fs::path& mediaFolder)
{
    const fs::path file = mediaFolder / "guide.pdf";
    QPdfWriter writer(QString::fromStdString(file.string()));
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 96 dots per inch the pixel sizes below read as on screen; writer.width() gives the page
    // width in those units.
    writer.setResolution(96);
    writer.setTitle(QString::fromStdString(course.title));
    QPainter painter;
    // A painter that cannot begin means the file cannot be opened, so nothing is drawn.
    if (!painter.begin(&writer))
        return DemoResult::failure("cannot write " + file.string());
    const int width = writer.width();
    QFont heading(QStringLiteral("Liberation Sans"));
    heading.setPixelSize(28);
    heading.setBold(true);
    painter.setFont(heading);
    // The title takes 60 pixels from y 40. Each page then takes 22 for its bold title, 20 per
    // button indented a further 20, and a 10-pixel gap. For example, a page with two buttons
    // advances y by 72.
    int y = 40;
    painter.drawText(QRect(40, y, width - 80, 40), Qt::AlignLeft, QString::fromStdString(course.title));
    y += 60;
    QFont body(QStringLiteral("Liberation Sans"));
    body.setPixelSize(14);
    for (const course::PageDescription& page : course.pages) {
        body.setBold(true);
        painter.setFont(body);
        painter.drawText(QRect(40, y, width - 80, 20), Qt::AlignLeft, QString::fromStdString(page.title));
        y += 22;
        body.setBold(false);
        painter.setFont(body);
        for (const course::ButtonDescription& button : page.buttons) {
            painter.drawText(QRect(60, y, width - 100, 20), Qt::AlignLeft, QString::fromStdString(button.title));
            y += 20;
        }
        y += 10;
    }
    // end() is checked too, since the document is completed only when the painter ends.
    if (!painter.end())
        return DemoResult::failure("cannot write " + file.string());
    return {};
}

}  // namespace corvala::demo
