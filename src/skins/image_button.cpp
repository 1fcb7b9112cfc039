/*
 * Draws skin buttons from images read on first use and adds the keyboard helpers the player's
 * buttons share. setImageFile only records a file name and drops both cached pixmaps; image()
 * reads the file on the next paint, size query or request, and disabledImage() derives a grey copy
 * from it once. paintEvent chooses the plain face, the grey copy or the image, then lays the focus
 * ring on top.
 */
#include "image_button.h"

#include "button_image.h"

#include <QKeyEvent>
#include <QPainter>

namespace corvala {

namespace {

QPixmap greyedOut(const QPixmap& image)
{
    QImage grey = image.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            // Grey levels are squeezed into 128 to 255 and alpha is halved, so the disabled
            // picture is light and see-through: an opaque black pixel becomes grey 128 at alpha
            // 127.
            const int level = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(level, level, level, qAlpha(line[x]) / 2);
        }
    }
    return QPixmap::fromImage(grey);
}

}  // namespace

ImageButton::ImageButton(QWidget* parent, const QString& hint) : QAbstractButton(parent)
{
    setToolTip(hint);
    // What the button does, for screen readers: its caption may be a mere sign ("?", "x") or
    // absent, the picture saying it all. The name stays when a shortcut is added to the hint.
    if (!hint.isEmpty())
        setAccessibleName(hint);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageButton::setImageFile(const QString& file)
{
    pendingFile_ = file;
    // Both caches are dropped so the next draw reads the new file and greys it afresh.
    image_ = QPixmap();
    disabledImage_ = QPixmap();
    update();
}

const QPixmap& ImageButton::image() const
{
    if (!pendingFile_.isEmpty()) {
        image_ = LoadButtonImage(pendingFile_);
        // The name is cleared even when reading fails, so an unreadable file is tried once and its
        // null image keeps the plain face.
        pendingFile_.clear();
    }
    return image_;
}

const QPixmap& ImageButton::disabledImage() const
{
    if (disabledImage_.isNull() && !image().isNull())
        disabledImage_ = greyedOut(image());
    return disabledImage_;
}

QSize ImageButton::sizeHint() const
{
    // Without an image the plain face asks for 80 by 30 pixels.
    return image().isNull() ? QSize(80, 30) : image().size();
}

void ImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // On a scaled screen the pictures are enlarged.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool pressed = isDown();
    if (image().isNull()) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.setBrush(palette().color(pressed ? QPalette::Mid : QPalette::Button));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(rect(), Qt::AlignCenter, text());
    } else if (!isEnabled()) {
        painter.drawPixmap(0, 0, disabledImage());
    } else {
        const int offset = pressed ? 1 : 0;
        painter.drawPixmap(offset, offset, image());
        if (pressed) {
            // SourceAtop keeps the image's alpha, so the shade darkens only pixels the picture
            // covers and leaves its transparent parts clear.
            painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            painter.fillRect(rect(), QColor(0, 0, 0, 40));
        }
    }
    if (hasFocus())
        drawFocusRing(painter, rect());
}

void ImageButton::keyPressEvent(QKeyEvent* event)
{
    if (!PressedByEnter(*this, *event))
        QAbstractButton::keyPressEvent(event);
}

void drawFocusRing(QPainter& painter, const QRect& area)
{
    // Two rings, one light and one dark: whatever the picture below, one of them stands out.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(QRectF(area).adjusted(1, 1, -1, -1));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(QRectF(area).adjusted(3, 3, -3, -3));
}

void GiveShortcut(QAbstractButton& button, const QKeySequence& keys)
{
    const QString name = button.toolTip().isEmpty() ? button.text() : button.toolTip();
    button.setShortcut(keys);
    button.setToolTip(QStringLiteral("%1 (%2)").arg(name, keys.toString(QKeySequence::NativeText)));
}

bool IsEnterKey(const QKeyEvent& event)
{
    // The keypad flag is masked off so the keypad's Enter counts like Return; any other modifier
    // rejects the key.
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool PressedByEnter(QAbstractButton& button, QKeyEvent& event)
{
    if (!IsEnterKey(event))
        return false;
    button.click();
    event.accept();
    return true;
}

}  // namespace corvala
