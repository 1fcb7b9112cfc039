#pragma once

#include "screen.h"

#include <QObject>

class QLineEdit;

namespace corvala {

class ImageButton;
class TForm1;
struct TSkin;

// The fixed sign-in of unattended installations.
inline constexpr const char* UnattendedUserName = "1";
inline constexpr const char* UnattendedPassword = "U";

// The sign-in screen: user name, password, sign in, and the way to add users.
class LoginScreen : public QObject, public Screen {
    Q_OBJECT
public:
    explicit LoginScreen(TForm1& form);

    void Enter() override;
    void Leave() override;
    void ApplySkin(const TSkin& skin) override;

    // Signs in with the fields' contents: the course list on success, the failed sign-in window
    // for an unknown name or a wrong password, nothing while a field is empty.
    void btnLoginClick();
    void btnAddUserClick();

    QLineEdit* edtUserName;
    QLineEdit* edtPassword;
    ImageButton* btnLogin;
    ImageButton* btnAddUser;

private:
    TForm1& form_;
};

}  // namespace corvala
