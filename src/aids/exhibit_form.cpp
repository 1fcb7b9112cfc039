/*
 * Shows one exhibit picture in a tool window sized to the picture and centred on the screen.
 * LoadFromFile fills the label with the picture or, when reading fails, with a wrapped error
 * message; FormShow then sizes the window to the label and centres it, both on every show and
 * after a load into an open window. A left press on the label, caught by an event filter, closes
 * the window.
 */
#include "exhibit_form.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace corvala {

namespace {

constexpr int MessageMargin = 16;
constexpr int MessageWidth = 320;

}  // namespace

TExibitForm::TExibitForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), GIFImage1(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Exhibit - Click on graphic to close window."));
    GIFImage1->setObjectName(QStringLiteral("GIFImage1"));
    GIFImage1->setAlignment(Qt::AlignCenter);
    GIFImage1->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GIFImage1);
}

bool TExibitForm::LoadFromFile(const QString& file)
{
    // The reader keeps the reason for a failed read, which the message below quotes.
    QImageReader reader(file);
    const QImage picture = reader.read();
    hasPicture_ = !picture.isNull();
    if (hasPicture_) {
        GIFImage1->setWordWrap(false);
        GIFImage1->setContentsMargins(0, 0, 0, 0);
        // The label is pinned to the picture's size; FormShow copies that size to the window.
        GIFImage1->setFixedSize(picture.size());
        GIFImage1->setPixmap(QPixmap::fromImage(picture));
    } else {
        GIFImage1->setPixmap({});
        GIFImage1->setText(QStringLiteral("The exhibit picture \"%1\" cannot be shown: %2.")
                               .arg(QFileInfo(file).fileName(), reader.errorString()));
        GIFImage1->setWordWrap(true);
        GIFImage1->setContentsMargins(MessageMargin, MessageMargin, MessageMargin, MessageMargin);
        // Clears the fixed size an earlier picture pinned on the label before the message's own
        // size is set.
        GIFImage1->setMinimumSize(0, 0);
        GIFImage1->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // The message is 320 wide and as tall as the label reports it needs at that width.
        GIFImage1->setFixedSize(MessageWidth, GIFImage1->heightForWidth(MessageWidth));
    }
    // A load into an open window would otherwise leave it at the previous size and place.
    if (isVisible())
        FormShow();
    return hasPicture_;
}

void TExibitForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

// The client area takes the picture's size, and the window stands in the middle of the screen.
void TExibitForm::FormShow()
{
    setFixedSize(GIFImage1->size());
    // The parent's screen is used when there is a parent, otherwise the primary screen; with
    // neither the window stays where it is.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame = frameGeometry();
        // The frame geometry includes title bar and borders, so adding their extra size to the new
        // client size gives the whole window, and it is that which gets centred.
        frame.setSize(size() + frame.size() - geometry().size());
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
}

bool TExibitForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GIFImage1 && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        GIFImage1Click();
        // The press is consumed here, so it goes no further.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TExibitForm::GIFImage1Click()
{
    close();
}

}  // namespace corvala
