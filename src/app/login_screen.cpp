/*
 * Runs the sign-in screen on the main form. The constructor makes its two edit fields and two
 * buttons on the form and wires them, Enter shows them, Leave hides them, and the sign-in button
 * checks the name and password against the user table before moving to the course list. In
 * unattended installations the constructor fills in the fixed sign-in, and Enter then signs in at
 * once without showing the screen.
 */
#include "login_screen.h"

#include "bad_login.h"
#include "main_form.h"
#include "screen_controls.h"
#include "store_failure.h"
#include "store/t_user.h"

namespace corvala {

LoginScreen::LoginScreen(TForm1& form)
    : edtUserName(MakeScreenEdit(&form, {242, 269, 246, 26}, false)),
      edtPassword(MakeScreenEdit(&form, {242, 316, 246, 26}, true)),
      btnLogin(MakeScreenButton(&form, {240, 357, 152, 39}, tr("Login"))),
      btnAddUser(MakeScreenButton(&form, {240, 417, 152, 39}, tr("Add User"))), form_(form)
{
    // The fields' captions are part of the skin's picture; a screen reader reads them from here.
    edtUserName->setAccessibleName(tr("User Name"));
    edtPassword->setAccessibleName(tr("Password"));
    connect(btnLogin, &QAbstractButton::clicked, this, &LoginScreen::btnLoginClick);
    connect(btnAddUser, &QAbstractButton::clicked, this, &LoginScreen::btnAddUserClick);
    // Enter in the name field only moves on to the password; it never signs in.
    connect(edtUserName, &QLineEdit::returnPressed, edtPassword, [this] { edtPassword->setFocus(); });
    // Enter in the password signs in only while this screen is current. ShowScreen marks a change
    // as skSwitching until the screen's Enter sets skLogin, so a press during a change or on
    // another screen does nothing.
    connect(edtPassword, &QLineEdit::returnPressed, this, [this] {
        if (form_.CurrentScreen() == TScreenKind::skLogin)
            btnLoginClick();
    });
    if (form.Config().SkipRegistration) {
        edtUserName->setText(QString::fromLatin1(UnattendedUserName));
        edtPassword->setText(QString::fromLatin1(UnattendedPassword));
    }
}

void LoginScreen::ApplySkin(const TSkin& skin)
{
    ApplyEditColors(edtUserName, skin.colors);
    ApplyEditColors(edtPassword, skin.colors);
    SetButtonImage(btnLogin, skin, SkinButton::Login);
    SetButtonImage(btnAddUser, skin, SkinButton::AddUser);
}

void LoginScreen::Enter()
{
    form_.SetCurrentScreen(TScreenKind::skLogin);
    // Unattended: the fields already hold the fixed sign-in set by the constructor, so the screen
    // is hidden again and the sign-in runs at once.
    if (form_.Config().SkipRegistration) {
        Leave();
        btnLoginClick();
        return;
    }
    edtUserName->setMaxLength(form_.Users().UserNameWidth());
    edtUserName->show();
    edtPassword->show();
    // The sign-in button is shown only when at least one user exists; with none, only adding a
    // user is offered.
    btnLogin->setVisible(!form_.Users().Empty());
    btnAddUser->show();
    form_.DrawBackground(SkinBackground::Login);
    edtUserName->setFocus();
}

void LoginScreen::Leave()
{
    edtUserName->hide();
    edtPassword->hide();
    btnLogin->hide();
    btnAddUser->hide();
}

void LoginScreen::btnLoginClick()
{
    const std::string userName = edtUserName->text().toStdString();
    const std::string password = edtPassword->text().toStdString();
    if (userName.empty() || password.empty())
        return;
    TUser& users = form_.Users();
    if (!users.UserExists(userName)) {
        form_.BadLogin().exec();
        return;
    }
    const int userId = users.Authenticate(userName, password);
    // Authenticate gives -1 for a wrong password; any other value is the user's id.
    if (userId == -1) {
        form_.BadLogin().exec();
        return;
    }
    // The user id is stored before the status is written, so the course list has its user even
    // when the status cannot be recorded.
    form_.Session().CurrentUserId = userId;
    // The student signs in even when the status cannot be recorded; the failure is shown.
    ShowStoreFailure(form_.Dialogs(), users.SetStatus(userId, StatusSignedIn, 0));
    form_.ShowScreen(TScreenKind::skCourseSelection);
}

void LoginScreen::btnAddUserClick()
{
    form_.ShowScreen(TScreenKind::skRegistration);
}

}  // namespace corvala
