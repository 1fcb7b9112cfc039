#include "skins/button_image.h"
#include "skins/image_button.h"
#include "temp_folder.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace corvala {
namespace {

using testing::TempFolder;

std::vector<std::uint8_t> bytesOf(const QByteArray& data)
{
    return {data.begin(), data.end()};
}

// A bitmap as Qt writes it, whose headers the cases below change.
std::vector<std::uint8_t> writtenBitmap()
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImage(6, 4, QImage::Format_RGB32).save(&buffer, "BMP");
    return bytesOf(data);
}

void put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = value & 0xFF;
    bytes[at + 1] = value >> 8;
}

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

// Loading a skin checks a button image's headers only; they must describe a picture.
TEST(ButtonImage, HeadersThatMakeABitmap)
{
    // The info header starts at 14: its size, width, height, planes, depth, compression.
    const struct {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> change;
        bool bitmap;
    } cases[] = {
        {"as written", [](auto&) {}, true},
        {"stored top-down", [](auto& b) { put32(b, 22, static_cast<std::uint32_t>(-4)); }, true},
        {"old core header", [](auto& b) { put32(b, 14, 12); put16(b, 18, 6); put16(b, 20, 4); put16(b, 22, 1); put16(b, 24, 8); }, true},
        {"run-length coded 8-bit", [](auto& b) { put16(b, 28, 8); put32(b, 30, 1); }, true},
        {"other magic", [](auto& b) { b[1] = 'A'; }, false},
        {"cut in the file header", [](auto& b) { b.resize(10); }, false},
        {"cut in the info header", [](auto& b) { b.resize(30); }, false},
        {"unknown info header", [](auto& b) { put32(b, 14, 41); }, false},
        {"no width", [](auto& b) { put32(b, 18, 0); }, false},
        {"no height", [](auto& b) { put32(b, 22, 0); }, false},
        {"two planes", [](auto& b) { put16(b, 26, 2); }, false},
        {"depth 7", [](auto& b) { put16(b, 28, 7); }, false},
        {"run-length coded 24-bit", [](auto& b) { put16(b, 28, 24); put32(b, 30, 1); }, false},
        {"unknown coding", [](auto& b) { put32(b, 30, 9); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = writtenBitmap();
        c.change(bytes);
        EXPECT_EQ(IsBitmapHeader(bytes), c.bitmap);
    }
    EXPECT_FALSE(IsBitmapHeader({}));
}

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

// The focus is marked by the player itself, white round black, over whatever the picture is;
// Enter presses the focused button as Space does.
TEST(ImageButton, WearsARingWithTheFocusAndEnterPressesIt)
{
    QWidget window;
    window.resize(200, 100);
    auto* button = new ImageButton(&window);
    button->setGeometry(10, 10, 80, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const QColor face : {QColor(Qt::white), QColor(Qt::black), QColor(99, 82, 99)}) {
        SCOPED_TRACE(face.name().toStdString());
        QPalette colors = button->palette();
        colors.setColor(QPalette::Button, face);
        button->setPalette(colors);
        button->clearFocus();
        const QImage plain = button->grab().toImage();
        button->setFocus();
        ASSERT_TRUE(button->hasFocus());
        const QImage focused = button->grab().toImage();
        EXPECT_EQ(focused.pixelColor(1, 15), QColor(Qt::white));
        EXPECT_EQ(focused.pixelColor(3, 15), QColor(Qt::black));
        EXPECT_EQ(focused.pixelColor(40, 15), plain.pixelColor(40, 15));
    }
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(button, key);
    EXPECT_EQ(clicks, 3);
}

}  // namespace
}  // namespace corvala
