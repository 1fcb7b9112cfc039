/*
 * Wraps the GIF bytes of a simulation and replays its frames. FromGif decodes only enough to learn
 * the frame count and the first frame's size, then keeps the bytes. FrameComposer reads those
 * bytes through its own buffer and one sequential QImageReader. It keeps the last screen and its
 * number, so a later frame continues the read and an earlier frame restarts it.
 */
#include "simulation_picture.h"

namespace corvala {

SimulationPicture::SimulationPicture(QByteArray gif, int frameCount, QSize size)
    : gif_(std::move(gif)), frameCount_(frameCount), size_(size)
{
}

std::optional<SimulationPicture> SimulationPicture::FromGif(QByteArray gif)
{
    QBuffer buffer(&gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    if (!reader.canRead())
        return std::nullopt;
    const int frameCount = reader.imageCount();
    const QImage first = reader.read();
    if (frameCount < 1 || first.isNull())
        return std::nullopt;
    const QSize size = first.size();
    buffer.close();
    return SimulationPicture(std::move(gif), frameCount, size);
}

FrameComposer::FrameComposer(const SimulationPicture& picture) : frameCount_(picture.frameCount())
{
    buffer_.setData(picture.gif());
}

void FrameComposer::restart()
{
    reader_.reset();
    buffer_.close();
    buffer_.open(QIODevice::ReadOnly);
    reader_.emplace(&buffer_, "gif");
    current_ = 0;
    screen_ = QImage();
}

QImage FrameComposer::compose(int frame)
{
    if (frame < 1 || frame > frameCount_)
        return {};
    // For example, composing frame 5 and then frame 3 restarts and reads frames 1 to 3.
    if (!reader_ || frame < current_)
        restart();
    // The GIF reader keeps the composed screen between reads, so frames are read in order.
    while (current_ < frame) {
        QImage next = reader_->read();
        if (next.isNull()) {
            // After a decoding failure the reader is dropped, so the next call starts again from
            // frame 1.
            reader_.reset();
            current_ = 0;
            return {};
        }
        screen_ = std::move(next);
        ++current_;
    }
    return screen_;
}

}  // namespace corvala
