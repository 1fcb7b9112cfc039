#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <span>

namespace corvala {

// Button images are Windows bitmaps whose lower-left pixel colour is drawn transparent. A skin
// only names them; their pixels are read when a button first draws its image.

// The file header and the longest info header a bitmap check reads.
inline constexpr std::size_t BitmapHeadersSize = 14 + 4 + 16;

// True when the bytes begin a Windows bitmap: "BM", then an info header of a known kind giving
// a width, a height, one plane, a colour depth and a pixel coding that make a picture. Reads
// nothing beyond the bytes given; too few bytes are no bitmap.
bool IsBitmapHeader(std::span<const std::uint8_t> bytes);

// True when the file can be read and begins as a bitmap: what loading a skin checks, without
// reading the pixels.
bool IsBitmapFile(const QString& file);

// The image with its transparent colour applied; null when the file cannot be read as a bitmap.
QPixmap LoadButtonImage(const QString& file);

// A picture of any format read from the file, with its lower-left pixel's colour transparent
// when it brings no transparency of its own; null when it is missing, is no picture or claims
// sides beyond any picture of a skin.
QPixmap LoadTransparentPicture(const QString& file);

// The picture with every pixel of its lower-left pixel's colour made transparent, as bitmaps
// drawn over other controls are shown.
QImage WithLowerLeftTransparent(const QImage& picture);

}  // namespace corvala
