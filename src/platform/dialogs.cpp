#include "dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace corvala {

namespace {

QString titleOr(const QString& title)
{
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

int ask(QWidget* owner, QMessageBox::Icon icon, const QString& text, const QString& title,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, titleOr(title), text, buttons, owner);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

}  // namespace

void MessageBoxDialogs::showMessage(const QString& text, const QString& title)
{
    ask(owner_, QMessageBox::Information, text, title, QMessageBox::Ok, QMessageBox::Ok);
}

bool MessageBoxDialogs::confirmYesNo(const QString& text, const QString& title)
{
    return ask(owner_, QMessageBox::Question, text, title, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes) == QMessageBox::Yes;
}

bool MessageBoxDialogs::confirmOkCancel(const QString& text, const QString& title)
{
    return ask(owner_, QMessageBox::Question, text, title, QMessageBox::Ok | QMessageBox::Cancel,
               QMessageBox::Ok) == QMessageBox::Ok;
}

void MessageBoxDialogs::showError(const QString& text, bool beepFirst, const QString& title)
{
    if (beepFirst)
        beep();
    ask(owner_, QMessageBox::Critical, text, title, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxDialogs::beep()
{
    QApplication::beep();
}

}  // namespace corvala
