/*
 * Paints a plain grey desktop look onto QImage screens for the demo simulations, using four shared
 * colours and one sans-serif UI font. window builds a whole ScreenWidth x ScreenHeight image. The
 * other functions either draw with a caller's QPainter or open their own QPainter on a given
 * image, so they can be layered one after another on the same screen. raised, field and button are
 * the parts that dialog, messageBox and popupMenu reuse.
 */
#include "simulation_drawing.h"

#include <QPainterPath>

namespace corvala::demo::screens {

// Face fills windows, buttons and disabled fields; Shadow is the dark bevel edge and the field
// border; Caption is the title bar colour; Selection highlights menu items and progress blocks.
const QColor Face(212, 208, 200);
const QColor Shadow(128, 128, 128);
const QColor Caption(10, 36, 106);
const QColor Selection(49, 106, 197);

QFont uiFont(int points, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"), points);
    font.setBold(bold);
    return font;
}

void raised(QPainter& p, const QRect& r, bool sunken)
{
    // Light top and left edges with dark bottom and right edges make the box look raised; sunken
    // swaps the two pens.
    p.fillRect(r, Face);
    p.setPen(sunken ? Shadow : Qt::white);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(sunken ? Qt::white : Shadow);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void field(QPainter& p, const QRect& r, const QString& text, bool enabled)
{
    // A disabled field takes the window face and grey text, as the Save As dialog's type field
    // shows.
    p.fillRect(r, enabled ? Qt::white : Face);
    p.setPen(Shadow);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(enabled ? Qt::black : Shadow);
    p.setFont(uiFont());
    p.drawText(r.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
}

void button(QPainter& p, const QRect& r, const QString& text)
{
    raised(p, r);
    p.setPen(Qt::black);
    p.setFont(uiFont());
    p.drawText(r, Qt::AlignCenter, text);
}

QImage window(const QString& title, const QStringList& menus, const QString& status)
{
    // A program window fills the whole screen.
    QImage image(ScreenWidth, ScreenHeight, QImage::Format_RGB32);
    image.fill(Face);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient caption(0, 0, ScreenWidth, 0);
    caption.setColorAt(0, Caption);
    caption.setColorAt(1, QColor(166, 202, 240));
    // The caption is a 22-pixel band fading from Caption to light blue, with the title starting at
    // x = 24 after a small yellow square.
    p.fillRect(0, 0, ScreenWidth, 22, caption);
    p.setPen(Qt::white);
    p.setFont(uiFont(9, true));
    p.drawText(QRect(24, 0, 400, 22), Qt::AlignVCenter, title);
    p.fillRect(6, 5, 12, 12, QColor(240, 200, 60));
    // The three caption buttons are 16 x 14, at x = 538, 557 and 576 on the 600-pixel screen.
    for (int i = 0; i < 3; ++i)
        button(p, QRect(ScreenWidth - 62 + i * 19, 4, 16, 14), QStringList{"_", "\u25a1", "x"}[i]);
    p.setFont(uiFont());
    p.setPen(Qt::black);
    int x = 4;
    // Menu titles get 40-pixel slots starting at x = 4, so the sheet's six menus end at x = 244.
    for (const QString& menu : menus) {
        p.drawText(QRect(x, 22, 40, 20), Qt::AlignCenter, menu);
        x += 40;
    }
    // The status bar is a sunken bevel over the bottom 20 rows, with its text 6 pixels in.
    raised(p, QRect(0, ScreenHeight - 20, ScreenWidth - 1, 19), true);
    p.setPen(Qt::black);
    p.drawText(QRect(6, ScreenHeight - 20, 400, 20), Qt::AlignVCenter, status);
    return image;
}

void note(QImage& image, const QRect& r, const QString& text)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Rounded corners of 6 pixels; the text wraps within an inset of 8 by 4 pixels and is centred
    // vertically.
    path.addRoundedRect(r, 6, 6);
    p.fillPath(path, QColor(255, 255, 204));
    p.setPen(QPen(QColor(120, 100, 0), 1));
    p.drawPath(path);
    p.setPen(Qt::black);
    p.setFont(uiFont(9, true));
    p.drawText(r.adjusted(8, 4, -8, -4), Qt::AlignVCenter | Qt::TextWordWrap, text);
}

QRect dialog(QImage& image, const QRect& box, const QString& title)
{
    QPainter p(&image);
    raised(p, box);
    // The caption bar is 18 pixels high and 3 pixels in from the bevel, so the returned client
    // area starts 22 pixels below the top.
    p.fillRect(box.left() + 3, box.top() + 3, box.width() - 6, 18, Caption);
    p.setPen(Qt::white);
    p.setFont(uiFont(9, true));
    p.drawText(QRect(box.left() + 8, box.top() + 3, box.width() - 16, 18), Qt::AlignVCenter, title);
    return box.adjusted(3, 22, -3, -3);
}

void messageBox(QImage& image, const QString& title, const QString& text, int progress)
{
    // The box has a fixed position and size whatever the text.
    const QRect box(170, 90, 280, 136);
    dialog(image, box, title);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setFont(uiFont());
    p.drawText(QRect(box.left() + 16, box.top() + 30, 250, 36), Qt::AlignVCenter | Qt::TextWordWrap, text);
    if (progress >= 0) {
        field(p, QRect(box.left() + 16, box.top() + 72, 248, 16));
        // The bar fills progress * 244 / 100 pixels with 8-pixel blocks every 10 pixels: 50 gives
        // 122 pixels and 13 blocks, at x = 0, 10, ... 120.
        for (int x = 0; x < progress * 244 / 100; x += 10)
            p.fillRect(box.left() + 18 + x, box.top() + 74, 8, 12, Selection);
    }
    // With a progress bar the button reads Cancel, otherwise OK; a negative progress draws no bar.
    button(p, QRect(box.left() + 100, box.bottom() - 30, 80, 24), progress >= 0 ? "Cancel" : "OK");
}

std::vector<QRect> popupMenu(QImage& image, const QPoint& topLeft, const QStringList& items, int highlighted, int width)
{
    QPainter p(&image);
    // The height is 3 pixels of bevel at the top and bottom plus 20 per item, so five items give
    // 106.
    const QRect menu(topLeft, QSize(width, 6 + static_cast<int>(items.size()) * 20));
    raised(p, menu);
    p.setFont(uiFont());
    std::vector<QRect> rects;
    for (int i = 0; i < items.size(); ++i) {
        const QRect item(menu.left() + 3, menu.top() + 3 + i * 20, menu.width() - 6, 20);
        rects.push_back(item);
        // Separators still get a rectangle, so the returned indexes match the item indexes.
        if (items[i].isEmpty()) {
            p.setPen(Shadow);
            p.drawLine(item.left(), item.center().y(), item.right(), item.center().y());
            continue;
        }
        if (i == highlighted)
            p.fillRect(item, Selection);
        p.setPen(i == highlighted ? Qt::white : Qt::black);
        p.drawText(item.adjusted(18, 0, 0, 0), Qt::AlignVCenter, items[i]);
    }
    return rects;
}

void tooltip(QImage& image, const QPoint& at, const QString& text)
{
    QPainter p(&image);
    p.setFont(uiFont());
    // The width follows the text's advance in the UI font plus 10 pixels, and the box starts 4
    // pixels below the given point.
    const QRect r(at + QPoint(0, 4), QSize(p.fontMetrics().horizontalAdvance(text) + 10, 18));
    p.fillRect(r, QColor(255, 255, 225));
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.drawText(r, Qt::AlignCenter, text);
}

void pointer(QPainter& p, const QPoint& tip)
{
    // A seven-point arrow, 11 pixels wide and 20 tall below the tip.
    const QPolygon arrow({tip, tip + QPoint(0, 16), tip + QPoint(4, 12), tip + QPoint(8, 20), tip + QPoint(10, 19),
                          tip + QPoint(6, 11), tip + QPoint(11, 11)});
    p.setBrush(Qt::white);
    p.setPen(Qt::black);
    p.drawPolygon(arrow);
}

}  // namespace corvala::demo::screens
