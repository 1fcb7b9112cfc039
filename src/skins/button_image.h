#pragma once

#include <QPixmap>
#include <QString>

namespace corvala {

// Button images are Windows bitmaps whose lower-left pixel colour is drawn transparent. A skin
// only names them; their pixels are read when a button first draws its image.

// True when the file is there and its header is that of a bitmap Qt can read: what loading a
// skin checks, without reading the pixels.
bool IsBitmapFile(const QString& file);

// The image with its transparent colour applied; null when the file cannot be read as a bitmap.
QPixmap LoadButtonImage(const QString& file);

}  // namespace corvala
