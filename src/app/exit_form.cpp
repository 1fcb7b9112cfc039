#include "exit_form.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace corvala {

TExitForm::TExitForm(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog),
      GIFImage1(new QLabel(this)),
      btnYes(new QPushButton(tr("Yes"), this)),
      btnNo(new QPushButton(tr("No"), this))
{
    setModal(true);
    setFixedSize(326, 165);
    GIFImage1->setGeometry(0, 0, 326, 165);
    GIFImage1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    GIFImage1->setContentsMargins(0, 40, 0, 0);
    GIFImage1->setText(tr("Do you want to exit?"));
    GIFImage1->setFrameShape(QFrame::Box);
    btnYes->setGeometry(53, 107, 87, 37);
    btnNo->setGeometry(177, 107, 87, 37);
    btnNo->setDefault(true);
    connect(btnYes, &QPushButton::clicked, this, &TExitForm::btnYesClick);
    connect(btnNo, &QPushButton::clicked, this, &TExitForm::btnNoClick);
}

void TExitForm::showEvent(QShowEvent* event)
{
    answeredYes_ = false;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    btnNo->setFocus();
    QDialog::showEvent(event);
}

void TExitForm::btnYesClick()
{
    answeredYes_ = true;
    accept();
}

void TExitForm::btnNoClick()
{
    answeredYes_ = false;
    reject();
}

}  // namespace corvala
