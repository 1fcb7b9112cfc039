#include "skins/image_button.h"
#include "temp_folder.h"

#include <QImage>

#include <gtest/gtest.h>

namespace corvala {
namespace {

using testing::TempFolder;

// A button given its image as a file reads it when it is first drawn: the image with its
// lower-left colour transparent, or the plain face with the caption when the file cannot be
// read then.
TEST(ImageButton, DrawsTheImageFileOrElseItsPlainFace)
{
    TempFolder folder;
    QImage bitmap(20, 10, QImage::Format_RGB32);
    bitmap.fill(Qt::magenta);
    bitmap.setPixel(5, 5, qRgb(10, 20, 30));
    const QString file = QString::fromStdString((folder / "button.bmp").string());
    ASSERT_TRUE(bitmap.save(file, "BMP"));

    const struct {
        const char* name;
        QString file;
        bool drawsImage;
    } cases[] = {{"bitmap", file, true},
                 {"missing file", QString::fromStdString((folder / "absent.bmp").string()), false},
                 {"no bitmap", QString::fromStdString(folder.write("text.bmp", "BM no bitmap").string()), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageButton button;
        button.setText(QStringLiteral("Go"));
        button.resize(80, 30);
        QPalette colors = button.palette();
        colors.setColor(QPalette::Button, Qt::yellow);
        button.setPalette(colors);
        button.setImageFile(c.file);

        const QImage drawn = button.grab().toImage();
        EXPECT_EQ(button.image().isNull(), !c.drawsImage);
        if (c.drawsImage) {
            EXPECT_EQ(drawn.pixel(5, 5), qRgb(10, 20, 30));
            EXPECT_EQ(button.sizeHint(), QSize(20, 10));
        } else {
            EXPECT_EQ(drawn.pixelColor(2, 2), QColor(Qt::yellow));
        }
    }
}

}  // namespace
}  // namespace corvala
