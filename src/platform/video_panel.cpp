#include "video_panel.h"

#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

namespace corvala {

VideoPanel::VideoPanel(QWidget* parent) : QWidget(parent), sink_(new QVideoSink(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(sink_, &QVideoSink::videoFrameChanged, this, &VideoPanel::showFrame);
}

VideoPanel::~VideoPanel() = default;

QString VideoPanel::loadingCaption()
{
    return QStringLiteral("One Moment Please...");
}

void VideoPanel::clearPicture()
{
    picture_ = QImage();
    update();
}

void VideoPanel::showFrame(const QVideoFrame& frame)
{
    // An invalid frame arrives when the player lets go of its movie; the last picture stays.
    if (!frame.isValid())
        return;
    QImage picture = frame.toImage();
    if (picture.isNull())
        return;
    picture_ = std::move(picture);
    update();
}

void VideoPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!picture_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), picture_);
        return;
    }
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(32);
    font.setItalic(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, loadingCaption());
}

}  // namespace corvala
