#include "picture_box.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>

namespace corvala {

PictureBox::PictureBox(QWidget* parent, Mode mode) : QWidget(parent), mode_(mode) {}

PictureBox::~PictureBox()
{
    movie_.reset();  // the movie reads from the buffer
}

void PictureBox::setMode(Mode mode)
{
    mode_ = mode;
    update();
}

void PictureBox::clear()
{
    movie_.reset();
    buffer_.reset();
    data_.clear();
    frame_ = QImage();
    update();
}

bool PictureBox::loadFile(const QString& file)
{
    clear();
    return startMovie(std::make_unique<QMovie>(file));
}

bool PictureBox::loadData(const QByteArray& data)
{
    clear();
    data_ = data;
    buffer_ = std::make_unique<QBuffer>(&data_);
    buffer_->open(QIODevice::ReadOnly);
    return startMovie(std::make_unique<QMovie>(buffer_.get()));
}

bool PictureBox::startMovie(std::unique_ptr<QMovie> movie)
{
    movie->setCacheMode(QMovie::CacheAll);
    if (!movie->isValid()) {
        clear();
        return false;
    }
    connect(movie.get(), &QMovie::frameChanged, this, [this] {
        frame_ = movie_->currentImage();
        update();
    });
    movie_ = std::move(movie);
    // An animation starts with its first frame and shows the next one when the first's time is
    // up; a single picture is read once.
    const bool started = movie_->frameCount() > 1 ? (movie_->start(), movie_->state() == QMovie::Running)
                                                   : movie_->jumpToFrame(0);
    if (!started || movie_->currentImage().isNull()) {
        clear();
        return false;
    }
    frame_ = movie_->currentImage();
    update();
    return true;
}

void PictureBox::setSpeed(int percent)
{
    if (movie_)
        movie_->setSpeed(percent);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (frame_.isNull())
        return;
    QPainter painter(this);
    switch (mode_) {
    case Mode::Normal:
        painter.drawImage(0, 0, frame_);
        break;
    case Mode::Stretch:
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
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
