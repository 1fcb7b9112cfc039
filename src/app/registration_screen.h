#pragma once

#include "screen.h"
#include "xbase/status.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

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
    void ApplySkin(const TSkin& skin) override;

    void btnRegEnterClick();
    void btnAddClick();
    void btnCancelClick();
    // To the administration screen, for an administrator.
    void btnAdminClick();
    // Enter in the verification field: registers or adds, whichever form is shown.
    void SubmitFromKeyboard();

    QLineEdit* edtRegFirstName;
    QLineEdit* edtRegLastName;
    QLineEdit* edtRegUserName;
    QLineEdit* edtRegPassword;
    QLineEdit* edtRegVerifyPassword;
    // Made when the add-user form is first shown; none before.
    QListWidget* AddUserListBox = nullptr;
    ImageButton* btnRegEnter;
    ImageButton* btnAdd;
    ImageButton* btnCancel;
    ImageButton* btnAdmin;

private:
    std::array<QLineEdit*, 5> fields() const;
    void placeFields(int left, int firstTop, int step);
    void fillUserList();
    // The list of users, made now when it does not exist yet.
    QListWidget* userList();
    void colorUserList();
    // Stores the user the form describes. False when a field is empty (nothing is said) or the
    // user is refused: a name taken (nameTaken is told) or passwords that differ.
    bool storeUser(const QString& nameTaken, const std::function<void(const QString&)>& tell);
    bool refuseUnlessAdministrator(const char* message, bool endProgram);
    // What the student is told about a refused user: the field in the form's words, or the
    // store's reason.
    QString refusalText(const xbase::Status& refused) const;

    TForm1& form_;
    bool tableWasEmpty_ = false;
    // The skin's colour for the list, kept for a list made after the skin was applied.
    std::optional<QColor> listColor_;
};

}  // namespace corvala
