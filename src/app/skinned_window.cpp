/*
 * Builds the modal, borderless, always-on-top dialog of fixed size behind the player's small
 * windows. A picture box covers the whole client area. Subclasses set its picture through
 * setSkinPicture and place buttons on top through addButton. showEvent centres the dialog on the
 * primary screen each time it is shown.
 */
#include "skinned_window.h"

#include "screen_controls.h"

#include <QGuiApplication>
#include <QScreen>

namespace corvala {

SkinnedWindow::SkinnedWindow(QSize clientSize, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), GIFImage1(new PictureBox(this))
{
    setModal(true);
    setFixedSize(clientSize);
    GIFImage1->setGeometry(QRect(QPoint(0, 0), clientSize));
    setAutoFillBackground(true);
}

void SkinnedWindow::setSkinPicture(const std::optional<PictureFile>& picture)
{
    SetSkinPicture(*GIFImage1, picture);
}

void SkinnedWindow::showEvent(QShowEvent* event)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

ImageButton* SkinnedWindow::addButton(const QRect& geometry, const QString& caption)
{
    // Buttons are children of the dialog created after GIFImage1, so they stack above the picture.
    auto* button = new ImageButton(this);
    button->setGeometry(geometry);
    button->setText(caption);
    return button;
}

}  // namespace corvala
