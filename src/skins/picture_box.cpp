#include "picture_box.h"

#include "platform/gif_decoder.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace corvala {

PictureBox::PictureBox(QWidget* parent, Mode mode) : QWidget(parent), mode_(mode)
{
    nextFrame_.setSingleShot(true);
    connect(&nextFrame_, &QTimer::timeout, this, [this] { showFrame((current_ + 1) % gif_->frameCount()); });
}

PictureBox::~PictureBox() = default;

void PictureBox::setMode(Mode mode)
{
    mode_ = mode;
    update();
}

void PictureBox::clear()
{
    nextFrame_.stop();
    gif_.reset();
    frame_ = QImage();
    update();
}

bool PictureBox::loadFile(const QString& file)
{
    QFile picture(file);
    if (!picture.open(QIODevice::ReadOnly)) {
        clear();
        return false;
    }
    return loadData(picture.readAll());
}

bool PictureBox::loadData(const QByteArray& data)
{
    clear();
    if (!data.startsWith("GIF")) {
        frame_ = QImage::fromData(data);
        update();
        return !frame_.isNull();
    }
    gif_ = GifDecoder::open(data);
    if (!gif_)
        return false;
    // An animation starts with its first frame and shows the next one when the first's time is
    // up, for ever.
    showFrame(0);
    return true;
}

void PictureBox::showFrame(std::size_t index)
{
    current_ = index;
    const GifFrame& shown = gif_->frame(index);
    frame_ = shown.image;
    update();
    if (gif_->frameCount() > 1)
        nextFrame_.start(shown.delayMs * 100 / std::max(speed_, 1));
}

void PictureBox::setSpeed(int percent)
{
    speed_ = percent;
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (frame_.isNull())
        return;
    QPainter painter(this);
    // Stretched, or enlarged on a scaled screen, the picture is resampled smoothly. At its own
    // size it is copied as it is: the smooth path would give the same pixels at the cost of
    // blending the picture through Qt's worker threads.
    const bool resampled = painter.deviceTransform().isScaling() || (mode_ == Mode::Stretch && size() != frame_.size());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, resampled);
    switch (mode_) {
    case Mode::Normal:
        painter.drawImage(0, 0, frame_);
        break;
    case Mode::Stretch:
        painter.drawImage(rect(), frame_);
        break;
    case Mode::Center:
        painter.drawImage((width() - frame_.width()) / 2, (height() - frame_.height()) / 2, frame_);
        break;
    case Mode::Tile:
        painter.drawTiledPixmap(rect(), QPixmap::fromImage(frame_));
        break;
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    emit mousePressed(event);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleased(event);
}

}  // namespace corvala
