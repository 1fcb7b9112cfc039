#pragma once

#include "screen.h"

#include <QObject>

#include <array>

class QLineEdit;
class QListWidget;

namespace corvala {

class ImageButton;
class TForm1;
struct TSkin;

// The registration screen in its two forms: the first-user form of a new installation, which
// registers the first user and signs in at once, and the add-user form, which adds further
// users beside the sorted list of those that exist.
class RegistrationScreen : public QObject, public Screen {
    Q_OBJECT
public:
    explicit RegistrationScreen(TForm1& form);

    void Enter() override;
    void Leave() override;
    void ApplySkin(const TSkin& skin);

    void btnRegEnterClick();
    void btnAddClick();
    void btnCancelClick();
    // Enter in the verification field: registers or adds, whichever form is shown.
    void SubmitFromKeyboard();

    QLineEdit* edtRegFirstName;
    QLineEdit* edtRegLastName;
    QLineEdit* edtRegUserName;
    QLineEdit* edtRegPassword;
    QLineEdit* edtRegVerifyPassword;
    QListWidget* AddUserListBox;
    ImageButton* btnRegEnter;
    ImageButton* btnAdd;
    ImageButton* btnCancel;
    ImageButton* btnAdmin;

private:
    enum class Outcome { Stored, Incomplete, NameTaken, PasswordsDiffer };

    std::array<QLineEdit*, 5> fields() const;
    void placeFields(int left, int firstTop, int step);
    void fillUserList();
    // Validates the form and stores the user; the user's ID through userId when stored.
    Outcome storeUser(int& userId);
    bool refuseUnlessAdministrator(const char* message, bool endProgram);

    TForm1& form_;
    bool tableWasEmpty_ = false;
};

}  // namespace corvala
