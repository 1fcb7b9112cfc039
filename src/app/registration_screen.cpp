/*
 * Runs the registration screen on the main form. Enter picks the first-user or the add-user layout
 * from whether the user table is empty. In unattended mode it fills in fixed values and submits
 * them at once. Both submit buttons go through storeUser, which checks for empty fields, a taken
 * name, matching passwords and whether each text fits the store, and then writes the record in two
 * steps. After the first user is stored, the login screen is filled in and signs in. After a
 * further user is added, the fields are reset. The user list is made on demand, filled on each
 * entry and coloured whenever both the list and a skin colour exist.
 */
#include "registration_screen.h"

#include "login_screen.h"
#include "main_form.h"
#include "name_list.h"
#include "notice_form.h"
#include "screen_controls.h"
#include "store_failure.h"
#include "store/t_user.h"
#include "xbase/xbase.h"

#include <QCoreApplication>
#include <QListWidget>

namespace corvala {

namespace {

// The last name is a single space, which is not empty, so the empty-field check in storeUser
// passes without anyone typing.
constexpr const char* UnattendedFirstName = "____________";
constexpr const char* UnattendedLastName = " ";

}  // namespace

RegistrationScreen::RegistrationScreen(TForm1& form)
    : edtRegFirstName(MakeScreenEdit(&form, {300, 227, 165, 26}, false)),
      edtRegLastName(MakeScreenEdit(&form, {300, 258, 165, 26}, false)),
      edtRegUserName(MakeScreenEdit(&form, {300, 289, 165, 26}, false)),
      edtRegPassword(MakeScreenEdit(&form, {300, 319, 165, 26}, true)),
      edtRegVerifyPassword(MakeScreenEdit(&form, {300, 350, 165, 26}, true)),
      btnRegEnter(MakeScreenButton(&form, {316, 403, 128, 38}, tr("Enter"))),
      btnAdd(MakeScreenButton(&form, {206, 412, 152, 39}, tr("Add"))),
      btnCancel(MakeScreenButton(&form, {24, 412, 152, 39}, tr("Cancel"))),
      btnAdmin(MakeScreenButton(&form, {378, 407, 152, 39}, tr("Administration"))), form_(form)
{
    // The fields' captions are part of the skin's picture; a screen reader reads them from here.
    edtRegFirstName->setAccessibleName(tr("First Name"));
    edtRegLastName->setAccessibleName(tr("Last Name"));
    edtRegUserName->setAccessibleName(tr("User Name"));
    edtRegPassword->setAccessibleName(tr("Password"));
    edtRegVerifyPassword->setAccessibleName(tr("Verify Password"));
    connect(btnRegEnter, &QAbstractButton::clicked, this, &RegistrationScreen::btnRegEnterClick);
    connect(btnAdd, &QAbstractButton::clicked, this, &RegistrationScreen::btnAddClick);
    connect(btnCancel, &QAbstractButton::clicked, this, &RegistrationScreen::btnCancelClick);
    connect(btnAdmin, &QAbstractButton::clicked, this, &RegistrationScreen::btnAdminClick);

    // Enter in a field moves focus to the next one. The last field submits instead.
    const auto focusOnEnter = [](QLineEdit* from, QLineEdit* to) {
        connect(from, &QLineEdit::returnPressed, to, [to] { to->setFocus(); });
    };
    focusOnEnter(edtRegFirstName, edtRegLastName);
    focusOnEnter(edtRegLastName, edtRegUserName);
    focusOnEnter(edtRegUserName, edtRegPassword);
    focusOnEnter(edtRegPassword, edtRegVerifyPassword);
    connect(edtRegVerifyPassword, &QLineEdit::returnPressed, this, &RegistrationScreen::SubmitFromKeyboard);
}

// The order here matches firstUserTops in Enter and the step order of placeFields.
std::array<QLineEdit*, 5> RegistrationScreen::fields() const
{
    return {edtRegFirstName, edtRegLastName, edtRegUserName, edtRegPassword, edtRegVerifyPassword};
}

QListWidget* RegistrationScreen::userList()
{
    if (AddUserListBox)
        return AddUserListBox;
    // The form owns the list. Sorting makes AddName put each name in its place as it is added.
    AddUserListBox = new QListWidget(&form_);
    AddUserListBox->setSortingEnabled(true);
    AddUserListBox->setAccessibleName(tr("Users"));
    QFont listFont(QStringLiteral("Arial"));
    listFont.setPointSize(9);
    AddUserListBox->setFont(listFont);
    AddUserListBox->hide();
    // In the tab order the list follows the fields, as it does on the form.
    QWidget::setTabOrder(edtRegVerifyPassword, AddUserListBox);
    // Applies a skin colour that arrived before the list existed.
    colorUserList();
    return AddUserListBox;
}

void RegistrationScreen::colorUserList()
{
    // Does nothing until both the list exists and a skin has given a colour. Whichever comes
    // second calls this again.
    if (!AddUserListBox || !listColor_)
        return;
    QPalette listColors = AddUserListBox->palette();
    listColors.setColor(QPalette::Base, *listColor_);
    AddUserListBox->setPalette(listColors);
}

void RegistrationScreen::ApplySkin(const TSkin& skin)
{
    for (QLineEdit* field : fields())
        ApplyEditColors(field, skin.colors);
    listColor_ = ToQColor(skin.colors.LightColor);
    colorUserList();
    SetButtonImage(btnRegEnter, skin, SkinButton::RegEnter);
    SetButtonImage(btnAdd, skin, SkinButton::RegAdd);
    SetButtonImage(btnCancel, skin, SkinButton::RegCancel);
    SetButtonImage(btnAdmin, skin, SkinButton::RegAdmin);
}

// Stacks the fields at equal steps. For example, placeFields(204, 245, 31) puts the tops at 245,
// 276, 307, 338 and 369.
void RegistrationScreen::placeFields(int left, int firstTop, int step)
{
    int top = firstTop;
    for (QLineEdit* field : fields()) {
        field->move(left, top);
        top += step;
    }
}

// Scans the ids from 1 through GetNextId inclusive and skips ids with no user. Each call refills
// the list from scratch.
void RegistrationScreen::fillUserList()
{
    TUser& users = form_.Users();
    QListWidget* list = userList();
    list->clear();
    const int nextId = users.GetNextId();
    for (int id = 1; id <= nextId; ++id) {
        if (!users.UserExistsByID(id))
            continue;
        UserInfoStruct info;
        info.ID = id;
        // A user whose other data cannot be read is still listed by name.
        (void)users.GetUser(info);
        AddName(list, QString::fromStdString(info.USERNAME));
    }
}

void RegistrationScreen::Enter()
{
    form_.SetCurrentScreen(TScreenKind::skRegistration);
    const bool unattended = form_.Config().SkipRegistration;
    tableWasEmpty_ = form_.Users().Empty();
    // Limits the user name to the width the store keeps.
    edtRegUserName->setMaxLength(form_.Users().UserNameWidth());

    // A new installation left unattended can be set up only by an administrator. Anyone else gets
    // an error, and the program is asked to close.
    if (!form_.Config().IsAdministrator && unattended && tableWasEmpty_) {
        form_.Dialogs().showError(QStringLiteral("Requires Administrator rights to setup this new installation."), true);
        form_.PostCloseRequest();
        return;
    }
    if (!tableWasEmpty_) {
        if (!unattended) {
            form_.DrawBackground(SkinBackground::RegistrationAddUser);
            btnAdd->show();
            btnCancel->show();
            btnAdmin->show();
        }
        placeFields(204, 245, 31);
        // Pending events are handled before the list is filled, since filling it reads every user.
        QCoreApplication::processEvents();
        fillUserList();
        userList()->setGeometry(398, 244, 224, 152);
        // The list is filled and placed even when unattended, but it is shown only to a person.
        userList()->setVisible(!unattended);
    } else {
        // The first-user layout uses the positions from the constructor. Their steps are not all
        // equal (30 from 289 to 319), so placeFields is not used.
        const int firstUserTops[] = {227, 258, 289, 319, 350};
        const auto edits = fields();
        for (std::size_t i = 0; i < edits.size(); ++i)
            edits[i]->move(300, firstUserTops[i]);
        if (!unattended) {
            form_.DrawBackground(SkinBackground::RegistrationFirstUser);
            btnRegEnter->show();
        }
    }

    // In either layout, an unattended entry submits through btnRegEnterClick, which signs in as
    // the stored user when storing succeeds.
    if (unattended) {
        edtRegFirstName->setText(QString::fromLatin1(UnattendedFirstName));
        edtRegLastName->setText(QString::fromLatin1(UnattendedLastName));
        edtRegUserName->setText(QString::fromLatin1(UnattendedUserName));
        edtRegPassword->setText(QString::fromLatin1(UnattendedPassword));
        edtRegVerifyPassword->setText(QString::fromLatin1(UnattendedPassword));
        btnRegEnterClick();
        return;
    }
    for (QLineEdit* field : fields()) {
        field->clear();
        field->show();
    }
    edtRegFirstName->setFocus();
}

void RegistrationScreen::Leave()
{
    for (QWidget* control : std::initializer_list<QWidget*>{btnRegEnter, btnAdd, btnCancel, btnAdmin})
        control->hide();
    if (AddUserListBox)
        AddUserListBox->hide();
    for (QLineEdit* field : fields())
        field->hide();
}

void RegistrationScreen::btnAdminClick()
{
    // Ignores clicks that arrive while another screen is current.
    if (form_.CurrentScreen() != TScreenKind::skRegistration)
        return;
    // The overview shows every user's password: it is for the administrators who add users.
    if (refuseUnlessAdministrator("Requires Administrator rights to view the users.", false))
        return;
    form_.ShowScreen(TScreenKind::skAdmin);
}

// Returns true when the user is refused. The error is shown first, and when endProgram is set the
// program is also asked to close.
bool RegistrationScreen::refuseUnlessAdministrator(const char* message, bool endProgram)
{
    if (form_.Config().IsAdministrator)
        return false;
    form_.Dialogs().showError(QString::fromLatin1(message), true);
    if (endProgram)
        form_.PostCloseRequest();
    return true;
}

// Maps the field the store refused to the form's label. For example, a refusal of USERNAME with
// reason R reads "User Name R.". A field that is not in the table falls back to StoreFailureText.
QString RegistrationScreen::refusalText(const xbase::Status& refused) const
{
    static const std::pair<const char*, QString> FieldLabels[] = {
        {"FIRSTNAME", QStringLiteral("First Name")},
        {"LASTNAME", QStringLiteral("Last Name")},
        {"USERNAME", QStringLiteral("User Name")},
        {"PASSWORD", QStringLiteral("Password")},
    };
    for (const auto& [field, label] : FieldLabels)
        if (refused.field() == field)
            return label + QLatin1Char(' ') + QString::fromStdString(refused.reason()) + QLatin1Char('.');
    return StoreFailureText(refused);
}

bool RegistrationScreen::storeUser(const QString& nameTaken, const std::function<void(const QString&)>& tell)
{
    UserInfoStruct info;
    info.FIRSTNAME = edtRegFirstName->text().toStdString();
    info.LASTNAME = edtRegLastName->text().toStdString();
    info.USERNAME = edtRegUserName->text().toStdString();
    info.PASSWORD = edtRegPassword->text().toStdString();
    info.EMPID = 1;
    // An empty field ends the attempt without a message.
    if (info.FIRSTNAME.empty() || info.LASTNAME.empty() || info.USERNAME.empty() || info.PASSWORD.empty())
        return false;
    TUser& users = form_.Users();
    if (users.UserExists(info.USERNAME)) {
        tell(nameTaken);
        return false;
    }
    // The passwords are compared as typed, before any conversion.
    if (edtRegPassword->text() != edtRegVerifyPassword->text()) {
        tell(QStringLiteral("Password and Verify Password do not match."));
        return false;
    }
    // Every text is checked against its field before anything is stored, so a refused user
    // leaves no record behind.
    if (const xbase::Status fits = users.CheckUser(info); !fits) {
        tell(refusalText(fits));
        return false;
    }

    // The user record is stored first with its sign-in data, then completed with the names.
    UserInfoStruct signIn;
    // The first record holds only the sign-in data. The names are written in by the update below.
    signIn.USERNAME = info.USERNAME;
    signIn.PASSWORD = info.PASSWORD;
    signIn.EMPID = info.EMPID;
    const auto added = users.AddUser(signIn);
    if (!added) {
        // A duplicate reported by the add itself is told with the same name-taken text as the
        // earlier check.
        tell(added.status().code() == xbase::e4duplicate ? nameTaken : refusalText(added.status()));
        return false;
    }
    // The id the add returned selects the record the update completes.
    info.ID = *added;
    if (const xbase::Status updated = users.UpdateUser(info); !updated) {
        tell(refusalText(updated));
        return false;
    }
    // The list is filled when the add-user form shows it.
    if (AddUserListBox)
        AddName(AddUserListBox, edtRegUserName->text());
    return true;
}

void RegistrationScreen::btnRegEnterClick()
{
    if (refuseUnlessAdministrator("Requires Administrator rights to setup this new user.", true))
        return;
    const QString nameTaken = QStringLiteral("User Name of : ") + edtRegUserName->text() +
                              QStringLiteral(", Already exists in the system. Please choose a different User Name.");
    // On the first-user form, refusals are shown through the main window's dialogs.
    if (!storeUser(nameTaken, [this](const QString& text) { form_.Dialogs().showMessage(text); }))
        return;
    // Signs in as the new user by filling in the login screen and pressing its button.
    LoginScreen& login = form_.Login();
    login.edtUserName->setText(edtRegUserName->text());
    login.edtPassword->setText(edtRegPassword->text());
    login.btnLoginClick();
}

void RegistrationScreen::btnAddClick()
{
    if (refuseUnlessAdministrator("Requires Administrator rights to add new users.", false))
        return;
    // On the add-user form, refusals are shown in the modal notice window.
    if (!storeUser(QStringLiteral("User Name already exists in the system."),
                   [this](const QString& text) { form_.NoticeForm().ShowNotice(text); }))
        return;
    // In the unattended setting, the fields are set to "1" rather than cleared.
    if (form_.Config().SkipRegistration) {
        for (QLineEdit* field : fields())
            field->setText(QStringLiteral("1"));
        return;
    }
    for (QLineEdit* field : fields())
        field->clear();
    edtRegFirstName->setFocus();
}

void RegistrationScreen::btnCancelClick()
{
    form_.ShowScreen(TScreenKind::skLogin);
}

// Chooses by reading the table's emptiness now and checking which button is visible. The
// unattended layout shows neither button, so Enter does nothing there.
void RegistrationScreen::SubmitFromKeyboard()
{
    if (form_.CurrentScreen() != TScreenKind::skRegistration)
        return;
    const bool empty = form_.Users().Empty();
    if (empty && btnRegEnter->isVisible())
        btnRegEnterClick();
    else if (!empty && btnAdd->isVisible())
        btnAddClick();
}

}  // namespace corvala
