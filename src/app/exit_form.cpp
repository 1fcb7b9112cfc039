#include "exit_form.h"

#include "screen_controls.h"

namespace corvala {

TExitForm::TExitForm(QWidget* parent)
    : SkinnedWindow({326, 165}, parent), btnYes(addButton({53, 107, 87, 37}, tr("Yes"))),
      btnNo(addButton({177, 107, 87, 37}, tr("No")))
{
    // The question is part of the skin's picture; a screen reader reads it from here.
    setWindowTitle(tr("Exit"));
    setAccessibleDescription(tr("Do you really want to exit?"));
    connect(btnYes, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(btnNo, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TExitForm::ApplySkin(const TSkin& skin)
{
    setSkinPicture(skin.picture(SkinPicture::Exit));
    SetButtonImage(btnYes, skin, SkinButton::ExitYes);
    SetButtonImage(btnNo, skin, SkinButton::ExitNo);
}

void TExitForm::showEvent(QShowEvent* event)
{
    setResult(QDialog::Rejected);
    SkinnedWindow::showEvent(event);
    btnYes->setFocus();
}

}  // namespace corvala
