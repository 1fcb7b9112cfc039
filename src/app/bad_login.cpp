#include "bad_login.h"

#include "platform/accessible_role.h"
#include "screen_controls.h"

#include <QKeyEvent>

namespace corvala {

TBadLogin::TBadLogin(QWidget* parent) : SkinnedWindow({326, 166}, parent), btnNo(addButton({151, 104, 154, 40}, tr("OK")))
{
    SetAccessibleRole(*this, QAccessible::AlertMessage);
    // The message is part of the skin's picture; a screen reader reads it from here, at once.
    setWindowTitle(tr("Sign-In Failed"));
    setAccessibleDescription(tr("The user name or password is not correct. Please try again."));
    GIFImage1->setGeometry(0, 0, 326, 165);
    connect(btnNo, &QAbstractButton::clicked, this, &QDialog::accept);
}

void TBadLogin::ApplySkin(const TSkin& skin)
{
    setSkinPicture(skin.picture(SkinPicture::BadLogin));
    SetButtonImage(btnNo, skin, SkinButton::BadLoginNo);
}

void TBadLogin::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    SkinnedWindow::keyPressEvent(event);
}

}  // namespace corvala
