#pragma once

#include "gif_frame.h"

#include <QByteArray>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvala {

// A GIF file as a viewer shows it: every frame composed on the file's screen over what the
// frames before it left there, as their disposal methods say; transparent where nothing was
// drawn. A frame's delay of 0 stands for 100 ms, as browsers show it.
struct GifAnimation {
    QSize size;
    std::vector<GifFrame> frames;
};

// The largest screen side accepted; a larger picture is refused.
inline constexpr int MaxGifSide = 8192;

// A GIF file (87a or 89a) read frame by frame. Opening it checks the whole file and keeps each
// frame's compressed pixels; a frame is decoded, over what the frames before it left, the first
// time it is asked for, so that showing the first frame of an animation costs one frame. Parts
// of frames outside the screen and pixels whose colour index lies beyond their palette are left
// out; pixels the compressed data does not reach keep what was there.
class GifDecoder {
public:
    // Nothing when the data is not a GIF file, breaks off inside a block, has no picture, or a
    // screen or frame side of 0 or above MaxGifSide. A file that ends where a block would begin,
    // or has bytes after its pictures that are no block, keeps the pictures read.
    static std::optional<GifDecoder> open(const QByteArray& data);

    QSize size() const { return size_; }
    std::size_t frameCount() const { return encoded_.size(); }
    // The frame as a viewer shows it; index below frameCount().
    const GifFrame& frame(std::size_t index);

private:
    struct EncodedFrame {
        QRect place;
        bool interlaced = false;
        std::vector<QRgb> palette;
        int minimumCodeSize = 0;
        std::vector<std::uint8_t> compressed;
        int disposal = 0;
        int transparentIndex = -1;
        int delayMs = 100;
    };

    void composeNext();

    QSize size_;
    std::vector<EncodedFrame> encoded_;
    std::vector<GifFrame> composed_;
    QImage canvas_;
    std::vector<std::uint8_t> pixels_;
};

// Every frame of a GIF file held in memory; nothing when GifDecoder::open refuses it.
std::optional<GifAnimation> DecodeGif(const QByteArray& data);

}  // namespace corvala
