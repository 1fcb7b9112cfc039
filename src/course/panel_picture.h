#pragma once

#include <QPixmap>
#include <QString>

namespace corvala {

// A picture of the movie panel (button face or arrow) read from a file in any format Qt reads,
// GIF and BMP among them. A picture without transparency of its own has its lower-left colour
// made transparent, as bitmaps over other controls are shown. Null when the file is missing, is
// not a picture or claims more than 4096 pixels a side.
QPixmap LoadPanelPicture(const QString& file);

}  // namespace corvala
