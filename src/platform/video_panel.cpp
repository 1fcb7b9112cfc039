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
        // The player makes its pictures as large as the window; one of another size (the
        // window changed while it played) is scaled.
        if (picture_.size() == size()) {
            painter.drawImage(0, 0, picture_);
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect(), picture_);
        }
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

}  // namespace corvala
