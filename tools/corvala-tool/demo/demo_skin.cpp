#include "demo_skin.h"

#include "platform/gif_encoder.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace corvala::demo {

namespace {

// The start-up picture: the product's name over a deep blue gradient and a row of dots that
// lights up one after the other while the player starts.
std::vector<GifFrame> startupPicture()
{
    constexpr int width = 400, height = 240, dots = 8;
    std::vector<GifFrame> frames;
    for (int lit = 0; lit < dots; ++lit) {
        QImage image(width, height, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 0, height);
        gradient.setColorAt(0, QColor(24, 64, 112));
        gradient.setColorAt(1, QColor(8, 24, 48));
        painter.fillRect(image.rect(), gradient);
        painter.setPen(QColor(120, 170, 220));
        painter.drawRect(image.rect().adjusted(0, 0, -1, -1));

        painter.setPen(Qt::white);
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 34, QFont::Bold));
        painter.drawText(QRect(0, 50, width, 60), Qt::AlignCenter, QStringLiteral("Corvala"));
        painter.setPen(QColor(190, 210, 235));
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 13));
        painter.drawText(QRect(0, 110, width, 30), Qt::AlignCenter, QStringLiteral("Orvendale Training"));

        for (int dot = 0; dot < dots; ++dot) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(dot == lit ? QColor(250, 200, 60) : QColor(70, 100, 140));
            painter.drawEllipse(QPoint(width / 2 - (dots - 1) * 10 + dot * 20, 185), 5, 5);
        }
        painter.end();
        frames.push_back({image, 120});
    }
    return frames;
}

std::string schemeText()
{
    return "; Classic skin of the Corvala demo installation\r\n"
           "[Init Screen]\r\n"
           "background=init.gif\r\n"
           "\r\n"
           "[Misc]\r\n"
           "SkipRegistration=false\r\n";
}

}  // namespace

DemoResult WriteDemoSkin(const std::filesystem::path& skinFolder)
{
    if (!WriteTextFile(skinFolder / "scheme.ini", schemeText()))
        return DemoResult::failure("cannot write " + (skinFolder / "scheme.ini").string());
    if (!WriteGif(QString::fromStdString((skinFolder / "init.gif").string()), startupPicture()))
        return DemoResult::failure("cannot write " + (skinFolder / "init.gif").string());
    return {};
}

}  // namespace corvala::demo
