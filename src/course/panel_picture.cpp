/*
 * Reads a panel picture in two steps. It checks the size the file declares before decoding, so an
 * oversized or unreadable file is refused before its pixels are read. The format comes from the
 * file's content, not its suffix.
 */
#include "panel_picture.h"

#include "skins/button_image.h"

#include <QFileInfo>
#include <QImageReader>

namespace corvala {

namespace {

constexpr int LargestPanelPictureSide = 4096;

}  // namespace

QPixmap LoadPanelPicture(const QString& file)
{
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return {};
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.width() > LargestPanelPictureSide || declared.height() > LargestPanelPictureSide)
        return {};
    const QImage picture = reader.read();
    if (picture.isNull())
        return {};
    return QPixmap::fromImage(picture.hasAlphaChannel() ? picture : WithLowerLeftTransparent(picture));
}

}  // namespace corvala
