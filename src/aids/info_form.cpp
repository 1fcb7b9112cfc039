/*
 * Flashes a verdict picture as a modal frameless dialog centred on the screen. ShowImage sizes the
 * dialog to the picture, or to the fallback text plus margins, starts a two-second single-shot
 * timer and blocks in exec. The timer's expiry and any mouse press both end in GIFImage1Click,
 * which stops the timer and accepts the dialog if it is still showing.
 */
#include "info_form.h"

#include "platform/accessible_role.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace corvala {

namespace {

constexpr int ShowingTime = 2000;
constexpr int TextMargin = 24;

}  // namespace

TInfoForm::TInfoForm(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog), GIFImage1(new QLabel(this))
{
    setModal(true);
    // The verdict is a picture; a screen reader reads its word, at once.
    SetAccessibleRole(*this, QAccessible::AlertMessage);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GIFImage1);
    GIFImage1->setAlignment(Qt::AlignCenter);
    // Presses pass through the label to the dialog, so a click anywhere on the picture reaches
    // mousePressEvent.
    GIFImage1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Timer1.setInterval(ShowingTime);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, [this] { GIFImage1Click(); });
}

void TInfoForm::ShowImage(const QByteArray& picture, const QString& textInstead)
{
    setWindowTitle(textInstead);
    const QImage image = QImage::fromData(picture);
    if (image.isNull()) {
        GIFImage1->setPixmap({});
        GIFImage1->setText(textInstead);
        QFont font = GIFImage1->font();
        font.setPixelSize(20);
        font.setBold(true);
        GIFImage1->setFont(font);
        const QSize text = GIFImage1->sizeHint();
        // The margin is 24 pixels on each side: text measuring 100 by 30 gives a 148 by 78 window.
        setFixedSize(text + QSize(2 * TextMargin, 2 * TextMargin));
    } else {
        GIFImage1->setText({});
        GIFImage1->setPixmap(QPixmap::fromImage(image));
        setFixedSize(image.size());
    }
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // rect() is in the dialog's own coordinates, so the screen centre minus its centre is the
    // top-left that centres it.
    if (screen)
        move(screen->geometry().center() - rect().center());
    // The timer starts before exec, because exec does not return until the dialog closes.
    Timer1.start();
    exec();
}

void TInfoForm::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    GIFImage1Click();
}

void TInfoForm::GIFImage1Click()
{
    Timer1.stop();
    // Accepts only a dialog that is still showing, so a later call does nothing.
    if (isVisible())
        accept();
}

}  // namespace corvala
