/*
 * Builds the wait window: a background picture, a stretched animated logo and a centred, wrapped
 * message. The message starts as the loading text and can be switched to the text for waiting on a
 * data server. ApplySkin supplies the pictures and the logo's speed. Showing the window sizes it
 * to the background picture when there is one.
 */
#include "please_wait.h"

#include <QLabel>

namespace corvala {

TPleaseWait::TPleaseWait(QWidget* parent)
    : SkinnedWindow({324, 204}, parent), Background(GIFImage1), Spin(new PictureBox(this, PictureBox::Mode::Stretch)),
      lblMessage(new QLabel(this))
{
    // The window opens with the loading message until SetWaitingForServer replaces it.
    SetLoading();
    setModal(false);
    setWindowTitle(tr("Please Wait"));
    Background->setGeometry(0, 0, 320, 200);
    Spin->setGeometry(188, 10, 120, 75);
    lblMessage->setGeometry(26, 97, 267, 91);
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(27);
    lblMessage->setFont(font);
    lblMessage->setStyleSheet(QStringLiteral("color: #555555; background: transparent;"));
}

void TPleaseWait::SetLoading()
{
    lblMessage->setText(QStringLiteral("Loading Training Information Please Wait.."));
}

void TPleaseWait::SetWaitingForServer(const QString& server)
{
    lblMessage->setText(tr("Waiting for the data server %1 ...").arg(server));
}

void TPleaseWait::ApplySkin(const TSkin& skin)
{
    setSkinPicture(skin.picture(SkinPicture::PleaseWait));
    // The logo is loaded only when the skin names one; otherwise the current logo stays.
    if (const auto& logo = skin.picture(SkinPicture::PleaseWaitLogo))
        Spin->loadFile(logo->file);
    // Values below 1 count as 1. A logoSpeed of 0 or -2 gives 100, and a logoSpeed of 3 gives 300.
    Spin->setSpeed(100 * std::max(skin.logoSpeed, 1));
}

void TPleaseWait::showEvent(QShowEvent* event)
{
    // With no background picture, the window keeps the size it was built with.
    if (!Background->isEmpty()) {
        Background->resize(Background->pictureSize());
        // Fixing the size to the picture keeps the window from being resized away from it.
        setFixedSize(Background->pictureSize());
    }
    SkinnedWindow::showEvent(event);
}

}  // namespace corvala
