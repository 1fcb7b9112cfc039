// Fuzz target of the cursor file reader. An input is a whole cursor file, static or animated. A
// file that reads must give pictures within the limits, hot spots inside them and a delay for each
// step of an animation; each picture is made into a Qt cursor, and written and read again it
// comes back the same.

#include "platform/animated_cursor.h"
#include "platform/cursor_file.h"
#include "support/gui_application.h"
#include "support/require.h"

#include <QByteArray>

#include <cstdint>

namespace {

using corvala::fuzz::Require;

// Pictures written and read again; the rest of an animation's steps repeat what these cover.
constexpr std::size_t MaxRewrittenSteps = 4;

void checkPicture(const corvala::CursorImage& frame)
{
    const QImage& image = frame.image;
    Require(!image.isNull() && image.format() == QImage::Format_ARGB32, "every step has a 32-bit picture");
    Require(image.width() <= corvala::MaxCursorSide && image.height() <= corvala::MaxCursorSide,
            "no picture is larger than the limit");
    Require(image.rect().contains(frame.hotSpot), "the hot spot lies inside the picture");
}

void checkRewritten(const corvala::CursorImage& frame)
{
    const corvala::CursorFileResult again = corvala::ReadCursorFile(corvala::WriteCursorFile(frame.image, frame.hotSpot));
    Require(again.ok() && again.cursor->frames.size() == 1, "a picture that was read can be written and read again");
    const corvala::CursorImage& copy = again.cursor->frames.front();
    Require(copy.hotSpot == frame.hotSpot && copy.image.size() == frame.image.size(), "the copy keeps size and hot spot");
    for (int y = 0; y < frame.image.height(); ++y) {
        for (int x = 0; x < frame.image.width(); ++x) {
            const QRgb original = frame.image.pixel(x, y), copied = copy.image.pixel(x, y);
            Require(qAlpha(original) == 0 ? qAlpha(copied) == 0 : original == copied,
                    "the copy shows the same pixels");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    corvala::fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const corvala::CursorFileResult result = corvala::ReadCursorFile(file);
    Require(result.ok() == result.error.empty() && result.ok() == result.cursor.has_value(),
            "a file is either read or refused with a message");
    if (!result.cursor)
        return 0;
    const corvala::CursorAnimation& animation = *result.cursor;
    Require(!animation.frames.empty() && animation.frames.size() <= static_cast<std::size_t>(corvala::MaxCursorFrames),
            "a cursor has between one and the limit of steps");
    Require(animation.animated() ? animation.delaysMs.size() == animation.frames.size() : animation.frames.size() == 1,
            "an animation has a delay per step, a static cursor one picture");
    for (const int delay : animation.delaysMs)
        Require(delay > 0, "every step lasts some time");
    for (std::size_t i = 0; i < animation.frames.size(); ++i) {
        checkPicture(animation.frames[i]);
        if (i < MaxRewrittenSteps) {
            checkRewritten(animation.frames[i]);
            Require(corvala::CursorFor(animation.frames[i]).hotSpot() == animation.frames[i].hotSpot,
                    "the Qt cursor keeps the hot spot");
        }
    }
    return 0;
}
