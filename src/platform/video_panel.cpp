#include "video_panel.h"

#include <QPainter>

namespace corvala {

VideoPanel::VideoPanel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!picture_.isNull()) {
        // The player makes its pictures as large as the window in the screen's pixels, which
        // fills the window pixel for pixel; one of another size (the window changed while it
        // played) is scaled.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), picture_);
        return;
    }
    painter.fillRect(rect(), Qt::black);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(32);
    font.setItalic(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, loadingCaption());
}

QSize VideoPanel::pictureSize() const
{
    return size() * devicePixelRatio();
}

}  // namespace corvala
