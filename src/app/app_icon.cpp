/*
 * Makes the application icon with its own icon engine, which paints a mark in code: a rounded
 * square shaded from top to bottom with a bold letter centred on it. The engine draws the 32 × 32
 * picture the first time a pixmap is asked for and keeps it. Requests at that size or larger get
 * that picture unscaled, smaller ones get a smoothly scaled copy, and paint centres the result in
 * its rectangle.
 */
#include "app_icon.h"

#include <QFont>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace corvala {

namespace {

constexpr QSize MarkSize(32, 32);

QPixmap drawMark()
{
    QPixmap pixmap(MarkSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 32);
    gradient.setColorAt(0, QColor(40, 96, 160));
    gradient.setColorAt(1, QColor(12, 40, 80));
    painter.setPen(QColor(8, 24, 48));
    painter.setBrush(gradient);
    // The half-pixel offset puts the one-pixel outline on pixel centres, so antialiasing keeps it
    // crisp inside the 32-pixel square.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);
    painter.setPen(QColor(250, 200, 60));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("C"));
    painter.end();
    return pixmap;
}

// Draws the mark the first time a size of it is asked for and keeps it; smaller sizes are
// scaled down from it.
class MarkIconEngine : public QIconEngine {
public:
    // The copy carries mark_ with it, so a clone made after the first drawing does not draw again.
    QIconEngine* clone() const override { return new MarkIconEngine(*this); }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        if (mark_.isNull())
            mark_ = drawMark();
        // For example, a 48 × 48 request returns the 32 × 32 mark as it is, and paint centres it
        // with an 8-pixel margin on each side.
        if (size.width() >= MarkSize.width() && size.height() >= MarkSize.height())
            return mark_;
        return mark_.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap image = pixmap(rect.size(), mode, state);
        painter->drawPixmap(rect.topLeft() + QPoint((rect.width() - image.width()) / 2, (rect.height() - image.height()) / 2),
                            image);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // Bounded by the mark's size, then fitted to keep its shape: a 16 × 24 request gives 16 ×
        // 16, and 64 × 64 gives 32 × 32.
        return MarkSize.scaled(size.boundedTo(MarkSize), Qt::KeepAspectRatio);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {MarkSize}; }

private:
    QPixmap mark_;
};

}  // namespace

QIcon ApplicationIcon()
{
    return QIcon(new MarkIconEngine);
}

}  // namespace corvala
