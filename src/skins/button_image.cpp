#include "button_image.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

namespace corvala {

namespace {

// Bitmaps only, whatever the file's name or first bytes suggest.
void readAsBitmap(QImageReader& reader)
{
    reader.setFormat("bmp");
    reader.setAutoDetectImageFormat(false);
}

}  // namespace

bool IsBitmapFile(const QString& file)
{
    if (!QFile::exists(file))
        return false;
    QImageReader reader(file);
    readAsBitmap(reader);
    // The size comes from the bitmap's headers, which the reader checks as it reads them.
    return reader.canRead() && reader.size().isValid();
}

QPixmap LoadButtonImage(const QString& file)
{
    if (!QFile::exists(file))
        return {};
    QImageReader reader(file);
    readAsBitmap(reader);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == transparent)
                line[x] = 0;
    }
    return QPixmap::fromImage(image);
}

}  // namespace corvala
