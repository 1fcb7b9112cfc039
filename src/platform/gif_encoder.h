#pragma once

#include "gif_frame.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace corvala {

// Encodes pictures as a GIF file (one frame, or an animation that loops for ever). Pictures with
// at most 256 colours keep them exactly; richer ones are mapped to a fixed palette of 216 colours
// and 40 greys. Every frame is drawn at the origin and must be the size of the first.
// Nothing when the frames are empty, differ in size, or the encoder fails.
std::optional<QByteArray> EncodeGif(const std::vector<GifFrame>& frames);

// Writes the encoded file; false when the frames cannot be encoded or the file not written.
bool WriteGif(const QString& fileName, const std::vector<GifFrame>& frames);

}  // namespace corvala
