#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>

#include <optional>
#include <string>
#include <vector>

// Windows cursor files: static cursors (.cur, and .ico pictures used as cursors) and animated
// cursors (.ani), read from memory into images with their hot spots, and written for tests and
// the demo installation. Plain data, no windows: the reader may run on any thread.
//
// The reader trusts nothing in the file. Every offset and size is checked before it is used, a
// picture may be at most MaxCursorSide pixels wide and high, and an animation holds at most
// MaxCursorFrames frames and steps, so a damaged or hostile file is refused with a message that
// names what is wrong and where, and never makes the reader read outside the bytes or allocate
// without bound.
namespace corvala {

inline constexpr int MaxCursorSide = 256;
inline constexpr int MaxCursorFrames = 1024;
// All frames of an animation together; enough for 256 frames of 128 × 128 pixels.
inline constexpr long long MaxCursorPixels = 4LL * 1024 * 1024;

struct CursorImage {
    QImage image;    // Format_ARGB32
    QPoint hotSpot;  // inside the image
};

// What the mouse pointer shows, step by step. frames[i] is shown for delaysMs[i] milliseconds, then
// the next step follows, and after the last the first. A static cursor has one frame and no delay.
// Steps that show the same picture share the image data.
struct CursorAnimation {
    std::vector<CursorImage> frames;
    std::vector<int> delaysMs;

    bool animated() const { return !delaysMs.empty(); }
};

struct CursorFileResult {
    std::optional<CursorAnimation> cursor;
    std::string error;  // empty when the file was read

    bool ok() const { return cursor.has_value() && error.empty(); }
};

// Reads a cursor file of either kind, told apart by its first bytes: an icon directory of type 2
// (a cursor) or 1 (an icon, whose hot spot is its centre), or a RIFF 'ACON' file. Of the pictures
// a cursor file offers, the largest is taken, and of equally large ones the one with most colours.
CursorFileResult ReadCursorFile(const QByteArray& bytes);

// A static cursor file of one 32-bit picture with its alpha channel and a mask that marks the
// fully transparent pixels. Empty when the image is null or larger than MaxCursorSide; a hot spot
// outside the image is moved to its nearest edge.
QByteArray WriteCursorFile(const QImage& image, QPoint hotSpot);

// An animated cursor file that shows the frames in order, each for jiffiesPerFrame sixtieths of a
// second (at least one), each frame stored as WriteCursorFile stores it. Empty when there are no
// frames, more than MaxCursorFrames, or a frame cannot be written.
QByteArray WriteAnimatedCursorFile(const std::vector<CursorImage>& frames, int jiffiesPerFrame);

}  // namespace corvala
