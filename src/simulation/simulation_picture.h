#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSize>

#include <optional>

namespace corvala {

// The GIF image of a simulation; its frames, counted from 1, are the simulation's screens.
class SimulationPicture {
public:
    SimulationPicture() = default;

    // Nothing when the bytes are not a GIF image whose first frame can be decoded.
    static std::optional<SimulationPicture> FromGif(QByteArray gif);

    int frameCount() const { return frameCount_; }
    QSize size() const { return size_; }
    const QByteArray& gif() const { return gif_; }

private:
    SimulationPicture(QByteArray gif, int frameCount, QSize size);

    QByteArray gif_;
    int frameCount_ = 0;
    QSize size_;
};

// Draws the screens of a simulation picture as the GIF format composes them: every frame over
// what the frames before it left behind, as their disposal methods say. Moving forward goes on
// from the frame composed last; moving back starts again at frame 1.
class FrameComposer {
public:
    explicit FrameComposer(const SimulationPicture& picture);
    FrameComposer(const FrameComposer&) = delete;
    FrameComposer& operator=(const FrameComposer&) = delete;

    // The screen at `frame` (from 1); a null image when the frame is outside 1..frameCount or
    // the image cannot be decoded up to it.
    QImage compose(int frame);

    // The frame composed last; 0 before the first.
    int currentFrame() const { return current_; }

private:
    void restart();

    int frameCount_;
    QBuffer buffer_;
    std::optional<QImageReader> reader_;
    QImage screen_;
    int current_ = 0;
};

}  // namespace corvala
