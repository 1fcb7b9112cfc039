// The sign-in, registration and course list flows of the main window, driven as a person would
// on a real demo installation, with the desktop's message boxes scripted.
#include "app/about_forms.h"
#include "app/admin_screen.h"
#include "app/assign_courses_form.h"
#include "app/bad_login.h"
#include "app/course_selection_screen.h"
#include "app/exit_form.h"
#include "app/login_screen.h"
#include "app/main_form.h"
#include "app/notice_form.h"
#include "app/registration_screen.h"
#include "app/select_skin_form.h"
#include "demo_installation.h"
#include "fake_dialogs.h"
#include "file_size_limit.h"
#include "modal_watcher.h"
#include "pdf_text.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "skins/image_button.h"
#include "store/t_assignment.h"
#include "store/t_courses.h"
#include "store/t_user.h"
#include "testing/t_testing.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <tuple>

namespace corvala {
namespace {

using testing::DemoFolder;
using testing::FakeDialogs;
using testing::FakeDisplay;
using testing::FakePower;
using testing::ModalWatcher;

// Fixture for every flow test. gtest makes a new instance per test, so each test starts from a
// fresh demo folder, fresh fake dialogs, display and power, and no window. Within one test the
// folder persists across form.reset() and start(), which is how tests model a second run of the
// player on the same installation.
struct ShellFlow : ::testing::Test {
    DemoFolder demo;
    FakeDialogs dialogs;
    FakeDisplay display;
    FakePower power;
    // Read through the lambda passed in start(), so the form sees whatever value this holds when
    // it asks. Tests that want the form to see a different value set it before start(). One test
    // sets it after start() and restarts.
    bool administrator = true;
    // Owned here so a test can destroy the main window with reset() and build a new one with
    // start(), as a new run would.
    std::unique_ptr<TForm1> form;
    // Every document or address the form asks to open, in order, as collected by the callback
    // given in start(). Nothing is opened for real.
    QStringList opened;

    // The demo's Classic skin scheme. The tests edit it in place before start() so the player
    // reads the edited file.
    std::string schemeFile() const { return demo.path().string() + "/skins/Classic/scheme.ini"; }

    // Tests call this before start(). The player then skips registration and enters the first
    // course without input, as UnattendedModeGoesStraightIntoTheFirstCourse checks.
    void setUnattended() { IniFile(schemeFile()).writeString("Misc", "SkipRegistration", "True"); }

    // Rewrites the demo skin's scheme without the keys, as a skin written without them would be.
    void leaveOutSchemeKeys(const std::vector<PlayerOwnKey>& keys)
    {
        // Section and key names compare without regard to case, so a request for "misc" also
        // removes lines under "[Misc]".
        const auto same = [](const std::string& a, const char* b) { return QString::fromStdString(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0; };
        // The whole file is read first and written back only at the end, so the file is never read
        // and written at the same time.
        std::istringstream lines(testing::readFile(schemeFile()));
        std::string kept, line, section;
        while (std::getline(lines, line)) {
            // Trailing carriage returns are stripped only for matching, so "[Misc]\r" is seen as
            // "[Misc]". For a line that is empty or only "\r", find_last_not_of gives npos, and
            // npos + 1 wraps to 0, which yields an empty text.
            const std::string text = line.substr(0, line.find_last_not_of("\r") + 1);
            if (text.starts_with('[')) {
                // The section is the text between '[' and the first ']'. A header without ']'
                // makes find return npos, so everything after '[' becomes the section name.
                section = text.substr(1, text.find(']') - 1);
            } else if (const auto equals = text.find('='); equals != std::string::npos) {
                // The key is taken exactly as written before the first '=', spaces included. "Link
                // Address=x" gives "Link Address", which matches the key given by the caller.
                const std::string key = text.substr(0, equals);
                // A line is dropped only when both its current section and its key match one
                // requested pair. The same key under another section is kept.
                if (std::any_of(keys.begin(), keys.end(), [&](const PlayerOwnKey& k) { return same(section, k.section) && same(key, k.key); }))
                    continue;
            }
            // Kept lines are written as read, their own "\r" included, followed by "\n". A CRLF
            // file therefore stays CRLF.
            kept += line + "\n";
        }
        // Binary mode stops newline translation from doubling the carriage returns. trunc replaces
        // the old scheme completely.
        std::ofstream(schemeFile(), std::ios::binary | std::ios::trunc) << kept;
    }

    // Starts the player; a skin that does not load completely is said unless the test expects it.
    void start(bool skinLoads = true)
    {
        // The form gets the fake services, the administrator check as a callback, the demo folder,
        // a registry stored as an INI file inside the demo, and a callback that records opened
        // documents in `opened`.
        form = std::make_unique<TForm1>(ShellServices{dialogs, display, power, [this] { return administrator; },
                                                      demo.path(), (demo / "registry.ini").string(),
                                                      [this](const QString& document) { opened << document; }});
        // A start-up failure stops the test at once, because the calls that follow need a working
        // form.
        ASSERT_FALSE(form->StartupFailed());
        // The skin is loaded from the folders the configuration names. An empty string means it
        // loaded; otherwise the string is the loader's reason.
        const QString skinError = form->LoadSkin(form->Config().GraphicDir, form->Config().SkinDir);
        // A test that passes false expects the skin to fail to load, so an empty error is a
        // failure there as well. The reason is printed when the check fails.
        ASSERT_EQ(skinError.isEmpty(), skinLoads) << skinError.toStdString();
        form->show();
        // Lets the events queued by showing the window be delivered before the test acts on the
        // screen.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    LoginScreen& login() { return form->Login(); }
    RegistrationScreen& registration() { return form->Registration(); }

    // Sets all five fields directly, without key presses. Converting from Latin-1 lets tests pass
    // single-byte names.
    void fillRegistration(const char* first, const char* last, const char* user, const char* password, const char* verify)
    {
        registration().edtRegFirstName->setText(QString::fromLatin1(first));
        registration().edtRegLastName->setText(QString::fromLatin1(last));
        registration().edtRegUserName->setText(QString::fromLatin1(user));
        registration().edtRegPassword->setText(QString::fromLatin1(password));
        registration().edtRegVerifyPassword->setText(QString::fromLatin1(verify));
    }

    // Item texts in row order, so tests compare both the content and the sort order of a list.
    QStringList listed(const QListWidget* list) const
    {
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }

    // Ann/Secret are the credentials later sign-ins type. Because these are the first user's
    // details, the player signs her straight in.
    void registerAnn()
    {
        fillRegistration("Ann", "Lee", "Ann", "Secret", "Secret");
        registration().btnRegEnter->click();
    }

    // Starts the player, signs Ann up (she takes every course on the course list), adds the users
    // on the add-user form (last name Ray, password "pw") and opens the administration screen.
    AdminScreen& openAdministrationWith(std::initializer_list<const char*> addedUsers)
    {
        // Registration lands on the course list, so the login screen is shown next to reach the
        // add-user form.
        start();
        registerAnn();
        form->ShowScreen(TScreenKind::skLogin);
        // The add-user form is the registration screen with btnAdd shown instead of btnRegEnter.
        login().btnAddUser->click();
        for (const char* name : addedUsers) {
            fillRegistration(name, "Ray", name, "pw", "pw");
            registration().btnAdd->click();
        }
        // Administration is reached from the add-user form, not from the login screen.
        registration().btnAdmin->click();
        // ASSERT_* cannot be used here because the function returns a reference, so this only
        // records a failure. The caller still gets the administration screen.
        EXPECT_EQ(form->CurrentScreen(), TScreenKind::skAdmin);
        return form->Admin();
    }
};

// Start-up builds what the first screen shows and nothing more; every other window and screen
// is made when it is first needed, dressed in the skin as it would have been at start-up.
TEST_F(ShellFlow, StartUpBuildsOnlyTheFirstScreen)
{
    start();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skRegistration);
    // No dialog window exists yet; the exit, about and notice windows are built on first use.
    EXPECT_TRUE(form->findChildren<QDialog*>().isEmpty());
    // Exactly five line edits exist, all belonging to the first-user form. The login screen's
    // fields would raise this count if they had been built.
    EXPECT_EQ(form->findChildren<QLineEdit*>().size(), 5);  // the first-user form's fields
    EXPECT_TRUE(form->findChildren<QListWidget*>().isEmpty());

    // Asking for the exit form builds it, so exactly one dialog child exists afterwards.
    TExitForm& exit = form->ExitForm();
    EXPECT_EQ(form->findChildren<QDialog*>().size(), 1);
    // Built late, the window still carries the skin's picture and button image. The login screen,
    // also built on demand, has its button image too.
    EXPECT_FALSE(exit.GIFImage1->isEmpty());
    EXPECT_FALSE(exit.btnYes->image().isNull());
    EXPECT_FALSE(form->Login().btnLogin->image().isNull());
}

TEST_F(ShellFlow, FirstUserRegistersAndLandsOnTheCourseList)
{
    start();
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skRegistration);
    EXPECT_TRUE(registration().btnRegEnter->isVisible());
    EXPECT_FALSE(registration().btnAdd->isVisible());
    // The field's position comes from the skin layout; a change in layout handling moves it.
    EXPECT_EQ(registration().edtRegFirstName->pos(), QPoint(300, 227));

    registerAnn();
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skCourseSelection);
    EXPECT_FALSE(registration().edtRegFirstName->isVisible());
    const QListWidget* courses = form->CourseSelection().CourseListbox;
    EXPECT_TRUE(courses->isVisible());
    EXPECT_EQ(courses->count(), 3);
    // The first course is current and the list holds the focus, so Enter or the select button acts
    // on it without a click.
    EXPECT_EQ(courses->currentRow(), 0);
    EXPECT_TRUE(courses->hasFocus());
    // The demo installation holds three courses, and the first user is given all three.
    EXPECT_EQ(form->Session().CourseIdList, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(form->CourseSelection().btnSelectCourse->isVisible());

    UserInfoStruct ann;
    // The session holds the signed-in user's id after registration. The record is read back by
    // that id.
    ann.ID = *form->Session().CurrentUserId;
    EXPECT_TRUE(form->Users().GetUser(ann).ok());
    EXPECT_EQ(ann.USERNAME, "Ann");
    EXPECT_EQ(ann.FIRSTNAME, "Ann");
    EXPECT_EQ(ann.LASTNAME, "Lee");
    // The first user is stored with these status and employee numbers.
    EXPECT_EQ(ann.STATUS, 1);
    EXPECT_EQ(ann.EMPID, 1);
}

TEST_F(ShellFlow, RefusedSignInsShowTheFailedSignInWindowAndKeepTheFields)
{
    start();
    registerAnn();
    form->ShowScreen(TScreenKind::skLogin);
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skLogin);
    EXPECT_TRUE(login().btnLogin->isVisible());

    // Each case is a user/password pair and whether a refused-sign-in window must appear. "ann"
    // and "secret" being refused shows that both the name and the password are compared with case.
    // Empty fields show no window at all.
    const struct {
        const char* user;
        const char* password;
        bool refused;
    } cases[] = {{"Bob", "Secret", true}, {"Ann", "wrong", true}, {"Ann", "secret", true}, {"ann", "Secret", true},
                 {"", "Secret", false}, {"Ann", "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        // A fresh watcher per case, so `seen` counts only the windows opened in this case.
        ModalWatcher watcher;
        login().edtUserName->setText(QString::fromLatin1(c.user));
        login().edtPassword->setText(QString::fromLatin1(c.password));
        // The handler is called directly rather than through a click, as Enter in the password
        // field would also call it.
        login().btnLoginClick();
        ASSERT_EQ(watcher.seen.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(watcher.seen[0].className, "corvala::TBadLogin");
        }
        EXPECT_EQ(form->CurrentScreen(), TScreenKind::skLogin);
        // After a refusal both fields keep what was typed, so the user can correct one field.
        EXPECT_EQ(login().edtUserName->text(), QString::fromLatin1(c.user));
        EXPECT_EQ(login().edtPassword->text(), QString::fromLatin1(c.password));
    }

    // Enter in the password field signs in.
    login().edtUserName->setText(QStringLiteral("Ann"));
    login().edtPassword->setText(QStringLiteral("Secret"));
    // Return in the password field reaches the sign-in, with the correct pair now filled in.
    QTest::keyClick(login().edtPassword, Qt::Key_Return);
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skCourseSelection);
}

TEST_F(ShellFlow, AddUserFormKeepsTheNamesSortedAndRefusesBadInput)
{
    start();
    registerAnn();
    form->ShowScreen(TScreenKind::skLogin);
    login().btnAddUser->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skRegistration);
    EXPECT_TRUE(registration().btnAdd->isVisible());
    EXPECT_FALSE(registration().btnRegEnter->isVisible());
    // The add-user layout differs from the first-user layout: the fields move left to make room
    // for the list of names.
    EXPECT_EQ(registration().edtRegVerifyPassword->pos(), QPoint(204, 369));
    EXPECT_EQ(registration().AddUserListBox->geometry(), QRect(398, 244, 224, 152));

    // Zoe is added before Bob, yet the list must come out sorted, not in the order the names were
    // added.
    for (const char* name : {"Zoe", "Bob"}) {
        fillRegistration("First", "Last", name, "pw", "pw");
        registration().btnAdd->click();
    }
    fillRegistration("Carl", "Ng", "Carl", "pw", "pw");
    // Return in the verify field adds the user like the Add button does.
    QTest::keyClick(registration().edtRegVerifyPassword, Qt::Key_Return);
    EXPECT_EQ(listed(registration().AddUserListBox), (QStringList{"Ann", "Bob", "Carl", "Zoe"}));
    // A successful add clears the fields for the next user.
    EXPECT_TRUE(registration().edtRegFirstName->text().isEmpty());

    {
        ModalWatcher watcher;
        // Only the user name decides a duplicate: "Ann" is refused even though her first and last
        // names differ.
        fillRegistration("Other", "Ann", "Ann", "pw", "pw");
        registration().btnAdd->click();
        // "pw" against "PW" is refused, so the two password fields are compared with case.
        fillRegistration("Dee", "Dee", "Dee", "pw", "PW");
        registration().btnAdd->click();
        ASSERT_EQ(watcher.seen.size(), 2u);
        EXPECT_EQ(watcher.seen[0].labels, QStringList{"User Name already exists in the system."});
        EXPECT_EQ(watcher.seen[1].labels, QStringList{"Password and Verify Password do not match."});
        // After a refusal the fields keep their text, so only the wrong field needs retyping.
        EXPECT_EQ(registration().edtRegUserName->text(), "Dee");
    }

    // Users added here can sign in once the student goes back.
    registration().btnCancel->click();
    login().edtUserName->setText(QStringLiteral("Carl"));
    login().edtPassword->setText(QStringLiteral("pw"));
    login().btnLoginClick();
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skCourseSelection);
}

TEST_F(ShellFlow, FirstUserFormMessages)
{
    start();
    // The two passwords differ only in case. The only message shown is the mismatch, and no user
    // is stored.
    fillRegistration("Ann", "Lee", "Ann", "Secret", "secret");
    registration().btnRegEnter->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Password and Verify Password do not match."});
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skRegistration);

    // An empty last name keeps the form on registration, and the message count is still one
    // afterwards.
    fillRegistration("Ann", "", "Ann", "Secret", "Secret");
    registration().btnRegEnter->click();
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skRegistration);
}

// The form takes no more than the user table holds, and says which text it cannot store.
TEST_F(ShellFlow, RegistrationRefusesWhatTheUserTableCannotHold)
{
    start();
    QLineEdit* userName = registration().edtRegUserName;
    // The field allows 20 characters, matching what the user table holds for a name. Typing 26
    // letters keeps the first 20, "a" through "t".
    EXPECT_EQ(userName->maxLength(), 20);
    QTest::keyClicks(userName, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(userName->text(), QStringLiteral("abcdefghijklmnopqrst"));

    // The first name holds a character the table's single-byte code page cannot store. The message
    // names the field, the code point and the code page.
    registration().edtRegFirstName->setText(QString::fromUtf8("\u674e"));
    registration().edtRegLastName->setText(QStringLiteral("Lee"));
    registration().edtRegPassword->setText(QStringLiteral("pw"));
    registration().edtRegVerifyPassword->setText(QStringLiteral("pw"));
    registration().btnRegEnter->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(
                                   "First Name cannot hold the character U+674E (\u674e) in the table's code page "
                                   "(Windows-1252).")});
    // The refusal stores nothing, so no user record exists afterwards.
    EXPECT_TRUE(form->Users().Empty());

    // The longest name the field holds registers, and signs in at once as that user.
    registration().edtRegFirstName->setText(QString::fromUtf8("Zo\u00eb"));
    ModalWatcher watcher;
    registration().btnRegEnter->click();
    EXPECT_TRUE(watcher.seen.empty());
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skCourseSelection);
    UserInfoStruct user;
    user.ID = *form->Session().CurrentUserId;
    EXPECT_TRUE(form->Users().GetUser(user).ok());
    EXPECT_EQ(user.USERNAME, "abcdefghijklmnopqrst");
    EXPECT_EQ(user.FIRSTNAME, "Zo\u00eb");
    form->ShowScreen(TScreenKind::skLogin);
    // The login field uses the same limit, so a stored name can always be typed in full.
    EXPECT_EQ(login().edtUserName->maxLength(), 20);
}

// A user that cannot be written is reported as such, never as a name that exists.
TEST_F(ShellFlow, AUserThatCannotBeWrittenIsReportedAsSuch)
{
    start();
    registerAnn();
    form->ShowScreen(TScreenKind::skLogin);
    login().btnAddUser->click();
    // Path of the users table, both to size the limit and to build the expected message.
    const auto users = demo / "data" / "Users.dbf";
    {
        // While `full` lives, the file is held to its present size, so adding a record is expected
        // to fail with the write message below.
        const testing::FileSizeLimit full(std::filesystem::file_size(users));
        ModalWatcher watcher;
        fillRegistration("Bob", "Ray", "Bob", "pw", "pw");
        registration().btnAdd->click();
        ASSERT_EQ(watcher.seen.size(), 1u);
        EXPECT_EQ(watcher.seen[0].labels,
                  QStringList{"The change could not be saved: record could not be written to " +
                              QString::fromStdString(users.string())});
    }
    // The failed add leaves the list unchanged. Only Ann is listed, not Bob.
    EXPECT_EQ(listed(registration().AddUserListBox), QStringList{"Ann"});
    ModalWatcher watcher;
    // The fields still hold Bob's details, so a second Add with no limit in force adds him and
    // shows no window.
    registration().btnAdd->click();
    EXPECT_TRUE(watcher.seen.empty());
    EXPECT_EQ(listed(registration().AddUserListBox), (QStringList{"Ann", "Bob"}));
}

TEST_F(ShellFlow, AdministratorRights)
{
    // The first user has to be set up by an administrator. Without one, registration is refused.
    administrator = false;
    start();
    registerAnn();
    // Exactly one message is shown. It is an error, with one beep.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "error");
    EXPECT_EQ(dialogs.shown[0].text, "Requires Administrator rights to setup this new user.");
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_TRUE(form->Users().Empty());
    // The check on visibility comes only after the queued events have been delivered.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible());  // the program ends
}

TEST_F(ShellFlow, AddingUsersNeedsAnAdministrator)
{
    start();
    registerAnn();
    // Changing the flag here is not seen by the running window, so the window is destroyed and
    // started again.
    administrator = false;
    // The check was made at start-up; a new window stands for a new run as another user.
    form.reset();
    start();
    // With a user stored, start-up opens on the login screen rather than registration.
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skLogin);
    login().btnAddUser->click();
    fillRegistration("Bob", "Ray", "Bob", "pw", "pw");
    // The add-user screen opens for a user who is no administrator, but adding a user is refused
    // with a message.
    registration().btnAdd->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Requires Administrator rights to add new users."});
    EXPECT_EQ(listed(registration().AddUserListBox), QStringList{"Ann"});
    // This refusal does not end the program, unlike the refused first registration.
    EXPECT_TRUE(form->isVisible());
}

// Unattended, only the courses whose medium is in the drive are listed, and the first of them
// opens without input.
TEST_F(ShellFlow, UnattendedModeGoesStraightIntoTheFirstCourse)
{
    setUnattended();
    start();
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skGenesis);
    // Only two of the three demo courses are listed in this mode.
    EXPECT_EQ(form->Session().CourseIdList, (std::vector<std::string>{"1", "2"}));
    // The first listed course is the one selected.
    EXPECT_EQ(form->Session().SelectedCourseId, "1");
    // No message appears in this mode. If one does, its text is printed.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('|').toStdString();
    // The unattended run signs in as a user whose name is "1", created for the run.
    EXPECT_EQ(form->Users().UserbyName("1"), *form->Session().CurrentUserId);
}

TEST_F(ShellFlow, UnattendedModeWithoutAdministratorEnds)
{
    setUnattended();
    administrator = false;
    start();
    // Setting up an unattended installation needs an administrator. Without one, the player shows
    // this message and then closes.
    EXPECT_EQ(dialogs.texts(), QStringList{"Requires Administrator rights to setup this new installation."});
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ShellFlow, ExitWithNoKeepsTheScreen)
{
    start();
    ModalWatcher watcher;
    // The queued action runs on the next modal window that opens. The cast relies on that window
    // being the exit form.
    watcher.then([](QDialog& exit) { static_cast<TExitForm&>(exit).btnNo->click(); });
    form->Exitfield->click();
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skRegistration);
    EXPECT_TRUE(registration().btnRegEnter->isVisible());
    EXPECT_TRUE(form->isVisible());

    // A second action, for the second time the exit question is asked.
    watcher.then([](QDialog& exit) { static_cast<TExitForm&>(exit).btnYes->click(); });
    form->Exitfield->click();
    EXPECT_FALSE(form->isVisible());
}

// From the keyboard alone: Tab goes through the controls in the order the screen shows them,
// the close field's key asks the exit question, and Enter answers it Yes.
TEST_F(ShellFlow, TabFollowsTheScreenAndEnterAnswersTheExitQuestionYes)
{
    start();
    // Tab and the window's key shortcut need an active window, so the test waits for activation
    // first.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    RegistrationScreen& first = registration();
    first.edtRegFirstName->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> visited;
    // The loop records each focused widget until focus returns to the first name. Twelve steps is
    // a limit, so a longer or broken cycle ends the loop and fails the comparison. A nine-widget
    // cycle records exactly nine entries.
    for (int step = 0; step < 12 && (visited.empty() || QApplication::focusWidget() != first.edtRegFirstName); ++step) {
        visited.push_back(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Tab runs from the form's fields and its button to the three title-bar fields, then wraps
    // back.
    const std::vector<QWidget*> expected{first.edtRegFirstName, first.edtRegLastName, first.edtRegUserName,
                                         first.edtRegPassword,  first.edtRegVerifyPassword, first.btnRegEnter,
                                         form->AboutField,      form->MinimizeField,   form->Exitfield};
    EXPECT_EQ(visited, expected);

    ModalWatcher watcher;
    watcher.then([](QDialog& exit) {
        // The exit question opens with Yes focused, so Return answers Yes.
        ASSERT_EQ(exit.focusWidget(), static_cast<TExitForm&>(exit).btnYes);
        QTest::keyClick(exit.focusWidget(), Qt::Key_Return);
    });
    // Alt+F4 is sent to whatever widget holds focus; here, after the wrap, that is the first name
    // field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::AltModifier);
    // The window may close after the key has been handled, so the test waits for it rather than
    // checking once.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form->isVisible(); }));
    EXPECT_EQ(watcher.seen.size(), 1u);
}

TEST_F(ShellFlow, OnlyTheBackgroundMovesTheWindow)
{
    start();
    const QPoint before = form->pos();
    // Pressing and dragging inside a line edit must not move the window.
    QTest::mousePress(registration().edtRegFirstName, Qt::LeftButton, {}, QPoint(5, 5));
    // A synthetic move with the left button held, since QTest has no drag with the button held.
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 40), QPointF(60, 40), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(registration().edtRegFirstName, &move);
    QTest::mouseRelease(registration().edtRegFirstName, Qt::LeftButton, {}, QPoint(60, 40));
    EXPECT_EQ(form->pos(), before);

    // The drag runs from (20, 20) to (50, 35), so the window must move by (30, 15).
    QTest::mousePress(form->Background, Qt::LeftButton, {}, QPoint(20, 20));
    QMouseEvent drag(QEvent::MouseMove, QPointF(50, 35), QPointF(50, 35), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(form->Background, &drag);
    QTest::mouseRelease(form->Background, Qt::LeftButton, {}, QPoint(50, 35));
    EXPECT_EQ(form->pos(), before + QPoint(30, 15));
}

TEST_F(ShellFlow, HelpOpensTheHelpPageAndMinimises)
{
    start();
    // Help opens help/index.html in the demo folder through the open callback.
    form->Help1->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(std::filesystem::path(opened[0].toStdString()), demo / "help" / "index.html");
    // The window is not minimised at once; it is expected to minimise later.
    EXPECT_FALSE(form->isMinimized());
    QElapsedTimer waited;
    waited.start();
    // Polls every 50 ms for up to 5 s. The 1500 ms lower bound checks that minimising waits rather
    // than happening at once.
    while (!form->isMinimized() && waited.elapsed() < 5000)
        QTest::qWait(50);
    EXPECT_TRUE(form->isMinimized());
    EXPECT_GE(waited.elapsed(), 1500);
}

TEST_F(ShellFlow, AboutEntriesFollowTheSkin)
{
    start();
    // The second about entry shows only when the skin says so.
    EXPECT_EQ(form->About2->isVisible(), form->Skin().about.showsSecondAbout());
    EXPECT_TRUE(form->SelectSkin1->isVisible());
    EXPECT_TRUE(form->AboutSkin1->isVisible());
    // Each title-bar field names its key.
    EXPECT_EQ(form->AboutField->toolTip(), "Help (F1)");
    EXPECT_EQ(form->Exitfield->toolTip(), "Close (Alt+F4)");
}

TEST_F(ShellFlow, AddUserListSortsNamesWithoutRegardToCase)
{
    start();
    registerAnn();
    form->ShowScreen(TScreenKind::skLogin);
    login().btnAddUser->click();
    // Names are added in mixed case and out of order. A plain sort would put every capital first:
    // Ann, Bob, Zoe, ann, bea, carl.
    for (const char* name : {"carl", "Bob", "bea", "Zoe", "ann"}) {
        fillRegistration("First", "Last", name, "pw", "pw");
        registration().btnAdd->click();
    }
    // Case is ignored: "bea" comes before "Bob". "Ann", the first user, comes before "ann".
    const QStringList expected{"Ann", "ann", "bea", "Bob", "carl", "Zoe"};
    EXPECT_EQ(listed(registration().AddUserListBox), expected);

    // Filled again from the table when the form is shown again.
    registration().btnCancel->click();
    login().btnAddUser->click();
    EXPECT_EQ(listed(registration().AddUserListBox), expected);
}

TEST_F(ShellFlow, CourseListLeavesOutAssignmentsWhoseCourseIsGone)
{
    start();
    registerAnn();
    // Row 1 holds course "2", since the course list follows the id order 1, 2, 3 checked in the
    // registration test.
    ASSERT_EQ(form->CourseSelection().CourseListbox->count(), 3);
    QStringList titles = listed(form->CourseSelection().CourseListbox);
    // The course is removed and the databases packed, while Ann's assignment to it stays.
    EXPECT_TRUE(form->Courses().RemoveCourse("2").ok());
    EXPECT_TRUE(form->Courses().PackDatabases().ok());

    form->ShowScreen(TScreenKind::skLogin);
    // The list is built anew when Ann returns to it.
    login().btnLoginClick();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skCourseSelection);
    // Only the title of the removed course drops out; the other titles keep their order.
    titles.removeAt(1);
    EXPECT_EQ(listed(form->CourseSelection().CourseListbox), titles);
    EXPECT_EQ(form->Session().CourseIdList, (std::vector<std::string>{"1", "3"}));
    // The assignment itself stays, should the course come back.
    EXPECT_TRUE(form->Assignments().GoToAssignment(*form->Session().CurrentUserId, "2"));
}

TEST_F(ShellFlow, AboutWindowsAndSkinShareTheMakersAddress)
{
    // Removing the about-skin link key makes the skin take the maker's address.
    leaveOutSchemeKeys({{"About Skin Screen", "Link Address"}});
    start();
    const QString maker = QString::fromLatin1(MakerWebAddress);
    // The about window's label shows the same text as the skin's link.
    EXPECT_EQ(form->Skin().aboutSkin.linkAddress, maker);
    EXPECT_EQ(form->AboutForm().Label2->text(), maker);

    ASSERT_TRUE(form->About2->isVisible());
    ModalWatcher watcher;
    // Two queued actions, one for each about window opened below. Each clicks the label, which
    // asks for the address to be opened, then closes the window.
    for (int window = 0; window < 2; ++window)
        watcher.then([](QDialog& about) {
            QTest::mouseClick(static_cast<AboutWindowBase&>(about).Label2, Qt::LeftButton);
            about.accept();
        });
    form->AboutLumora1->trigger();
    form->About2->trigger();
    ASSERT_EQ(watcher.seen.size(), 2u);
    // The second window is the second about form, reached through About2.
    EXPECT_EQ(watcher.seen[1].className, "corvala::TAboutForm2");
    EXPECT_EQ(opened, (QStringList{maker, maker}));
}

// The face of a button drawn without an image, sampled inside its frame.
QColor plainFace(ImageButton& button)
{
    return button.grab().toImage().pixelColor(4, 4);
}

TEST_F(ShellFlow, SkinWithoutThePlayersOwnKeysGivesPlainLooks)
{
    // Every key the player itself reads is removed, so only the keys other skins share remain.
    const auto own = PlayerOwnKeys();
    leaveOutSchemeKeys(std::vector<PlayerOwnKey>(own.begin(), own.end()));
    start();
    const QColor light = ToQColor(form->Skin().colors.LightColor);
    const QColor dark = ToQColor(form->Skin().colors.DarkColor);

    ImageButton& admin = *registration().btnAdmin;
    // Without its key the button has no image and draws its caption on the light face, framed in
    // the dark colour at (0, 0).
    EXPECT_TRUE(admin.image().isNull());
    EXPECT_EQ(admin.text(), "Administration");
    EXPECT_EQ(plainFace(admin), light);
    EXPECT_EQ(admin.grab().toImage().pixelColor(0, 0), dark);
    // Buttons whose keys the skin has keep their images.
    EXPECT_FALSE(registration().btnRegEnter->image().isNull());

    registerAnn();
    form->ShowScreen(TScreenKind::skLogin);
    login().btnAddUser->click();
    ModalWatcher watcher;
    QImage notice;
    bool pictureShown = true;
    // Runs inside the notice window, while it is modal.
    watcher.then([&](QDialog& window) {
        auto& form = static_cast<TNoticeForm&>(window);
        // Without the keys the notice shows no picture; Close is a plain, visible button.
        pictureShown = !form.GIFImage1->isEmpty();
        notice = form.grab().toImage();
        EXPECT_TRUE(form.btnNo->image().isNull());
        EXPECT_EQ(form.btnNo->text(), "Close");
        EXPECT_TRUE(form.btnNo->isVisible());
        EXPECT_EQ(plainFace(*form.btnNo), light);
        // Closing from inside the action lets the refused add return.
        form.btnNo->click();
    });
    fillRegistration("Other", "Ann", "Ann", "pw", "pw");
    registration().btnAdd->click();
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(watcher.seen[0].labels, QStringList{"User Name already exists in the system."});
    EXPECT_FALSE(pictureShown);
    ASSERT_FALSE(notice.isNull());
    // darker(200) halves the colour's brightness, so a dark colour of value 100 shows at 50 in the
    // notice's edge.
    EXPECT_EQ(notice.pixelColor(2, 2), dark.darker(200));
    // Without a picture the notice keeps this fixed size.
    EXPECT_EQ(notice.size(), QSize(326, 166));

    // The administration screen's assigning button and window, in plain looks as well.
    registration().btnAdmin->click();
    ImageButton& assign = *form->Admin().btnAdminAssign;
    EXPECT_TRUE(assign.isVisible());
    EXPECT_TRUE(assign.image().isNull());
    EXPECT_EQ(plainFace(assign), light);
    QImage assigning;
    // Replaces the earlier action for the assigning window. It checks the plain looks and cancels
    // so nothing is assigned.
    watcher.then([&](QDialog& window) {
        auto& form = static_cast<TAssignCoursesForm&>(window);
        EXPECT_TRUE(form.GIFImage1->isEmpty());
        assigning = form.grab().toImage();
        for (ImageButton* button : {form.btnOK, form.btnCancel}) {
            EXPECT_TRUE(button->image().isNull());
            EXPECT_TRUE(button->isVisible());
            EXPECT_EQ(plainFace(*button), light);
        }
        form.btnCancel->click();
    });
    assign.click();
    ASSERT_EQ(watcher.seen.size(), 2u);
    EXPECT_EQ(watcher.seen[1].className, "corvala::TAssignCoursesForm");
    ASSERT_FALSE(assigning.isNull());
    // The assigning window's edge uses the same halved dark colour as the notice.
    EXPECT_EQ(assigning.pixelColor(2, 2), dark.darker(200));
}

// A confirmed exit and a request to end from outside both end the run the same way.
TEST_F(ShellFlow, EndingTheRunSignsTheUserOut)
{
    const struct {
        const char* name;
        // What to do while the exit question is open: answer Yes, or end the run from outside
        // without answering.
        std::function<void(TForm1&, TExitForm&)> whileAsked;
    } cases[] = {{"exit confirmed", [](TForm1&, TExitForm& exit) { exit.btnYes->click(); }},
                 {"ended from outside", [](TForm1& form, TExitForm&) { form.EndRun(); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run in one test and so share one demo folder. The first registers Ann; the
        // second finds her stored and signs in instead.
        start();
        if (form->Users().Empty()) {
            registerAnn();
        } else {
            login().edtUserName->setText(QStringLiteral("Ann"));
            login().edtPassword->setText(QStringLiteral("Secret"));
            login().btnLoginClick();
        }
        ASSERT_EQ(form->CurrentScreen(), TScreenKind::skCourseSelection);
        // Copied before the form is destroyed, since the status is read from the stored table
        // afterwards.
        const std::string data = form->Config().DatabaseDir;
        ASSERT_EQ(testing::StoredUserStatus(data, "Ann"), StatusSignedIn);

        ModalWatcher watcher;
        watcher.then([&](QDialog& exit) { c.whileAsked(*form, static_cast<TExitForm&>(exit)); });
        // Each case opens the exit question and ends the run while it is open.
        form->Exitfield->click();
        ASSERT_EQ(watcher.seen.size(), 1u);
        EXPECT_FALSE(form->ExitForm().isVisible());
        EXPECT_FALSE(form->isVisible());
        // The status is read only after the window is destroyed.
        form.reset();
        EXPECT_EQ(testing::StoredUserStatus(data, "Ann"), StatusSignedOut);
    }
}

// The skins are the folders of the graphic folder, the one in force selected. Choosing one puts
// it in force at once and for the next start; a folder that is no complete skin is refused with
// the loader's reason and leaves the skin in force whole; the skin in force can be chosen again.
TEST_F(ShellFlow, SkinSelectionSwitchesTheSkinWhileThePlayerRuns)
{
    // An empty folder named Broken is added among the skins, so the list offers a folder that is
    // no complete skin.
    const std::filesystem::path graphic = demo / "skins";
    std::filesystem::create_directories(graphic / "Broken");
    start();
    const QString classicLogin = form->Skin().button(SkinButton::Login)->file;
    // Reads the skin folder stored in the registry file. It holds the folder name with a trailing
    // backslash.
    const auto storedSkin = [&] {
        return Registry((demo / "registry.ini").string()).openKey(form->Config().RegistryKey)->readString("SkinDir");
    };

    struct Choice {
        const char* line;
        bool accepted;
        const char* skinDir;
    } choices[] = {{"Broken", false, "Classic\\"}, {"Slate", true, "Slate\\"}, {"Slate", true, "Slate\\"}};
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.line);
        dialogs.shown.clear();
        // A new selection window per choice, so the list is built from the folders as they are
        // now.
        TSelectSkinForm selection(*form);
        QStringList lines;
        ModalWatcher watcher;
        // A click that is accepted closes the window. A refused one leaves it open, so it is
        // rejected so that exec() returns.
        watcher.then([&](QDialog&) {
            for (int row = 0; row < selection.ListBox1->count(); ++row)
                lines << selection.ListBox1->item(row)->text();
            const auto chosen = selection.ListBox1->findItems(QString::fromLatin1(choice.line), Qt::MatchExactly);
            ASSERT_EQ(chosen.size(), 1);
            QTest::mouseClick(selection.ListBox1->viewport(), Qt::LeftButton, {},
                              selection.ListBox1->visualItemRect(chosen.front()).center());
            if (selection.isVisible())
                selection.reject();
        });
        const int result = selection.exec();
        // Sorted first, because only which folders are listed is checked, not their order.
        lines.sort();
        EXPECT_EQ(lines, (QStringList{"Broken", "Classic", "Slate"}));
        EXPECT_EQ(result == QDialog::Accepted, choice.accepted);
        EXPECT_EQ(form->Config().SkinDir, choice.skinDir);
        EXPECT_EQ(storedSkin(), choice.skinDir);
        if (!choice.accepted) {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("error"));
            // After a refusal the Login button still uses Classic's file, so the skin in force is
            // left whole.
            EXPECT_EQ(form->Skin().button(SkinButton::Login)->file, classicLogin);
        } else {
            EXPECT_TRUE(dialogs.shown.empty());
            EXPECT_TRUE(form->Skin().folder.contains(QStringLiteral("Slate")));
            EXPECT_NE(form->Skin().button(SkinButton::Login)->file, classicLogin);
        }
    }

    // The next start uses the stored skin, and the selection shows it selected.
    form.reset();
    start();
    EXPECT_TRUE(form->Skin().folder.contains(QStringLiteral("Slate")));
    TSelectSkinForm selection(*form);
    ModalWatcher watcher;
    QString selected;
    watcher.then([&](QDialog& window) {
        // With no current item the text stays empty, and the comparison below fails.
        selected = selection.ListBox1->currentItem() ? selection.ListBox1->currentItem()->text() : QString();
        window.reject();
    });
    selection.exec();
    EXPECT_EQ(selected, QStringLiteral("Slate"));
}

// A stored skin without its trailing separator matches no line.
TEST_F(ShellFlow, SkinSelectionSelectsNothingForASkinWithoutItsSeparator)
{
    start();
    // "Classic" is stored without its backslash, which the player does not load as the Classic
    // folder, so the next start expects the skin to fail.
    Registry((demo / "registry.ini").string()).openKey(form->Config().RegistryKey)->writeString("SkinDir", "Classic");
    form.reset();
    start(false);
    TSelectSkinForm selection(*form);
    ModalWatcher watcher;
    int lines = 0;
    bool anySelected = true;
    watcher.then([&](QDialog& window) {
        lines = selection.ListBox1->count();
        anySelected = !selection.ListBox1->selectedItems().isEmpty();
        window.reject();
    });
    selection.exec();
    // Two folders are listed. Neither equals the stored text, so no line is selected.
    EXPECT_EQ(lines, 2);
    EXPECT_FALSE(anySelected);
}

// The about-skin window shows the skin's picture with its link area; the link opens the skin's
// address and a click on the picture closes the window.
TEST_F(ShellFlow, AboutSkinShowsTheSkinsPictureAndLink)
{
    start();
    ModalWatcher watcher;
    watcher.then([&](QDialog& window) {
        auto& about = static_cast<TAboutSkin&>(window);
        // The window takes the skin picture's size, with the link area placed over it.
        EXPECT_EQ(about.size(), QSize(320, 200));
        EXPECT_TRUE(about.Link->isVisible());
        EXPECT_EQ(about.Link->geometry(), QRect(60, 150, 200, 24));
        EXPECT_EQ(about.Link->toolTip(), QStringLiteral("https://www.orvendale.example/skins"));
        // Clicking the link opens the skin's address. Clicking the picture outside the link area
        // closes the window.
        QTest::mouseClick(about.Link, Qt::LeftButton);
        QTest::mouseClick(about.GIFImage1, Qt::LeftButton, {}, QPoint(10, 10));
    });
    form->AboutSkin1->trigger();
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_FALSE(form->AboutSkin().isVisible());
    EXPECT_EQ(opened, QStringList{"https://www.orvendale.example/skins"});
}

// The lines of the administration screen's list, each with the columns it has.
std::vector<QStringList> AdminRows(const QTreeWidget& list)
{
    // Lines can have different column counts: a user without tests has only three.
    std::vector<QStringList> rows;
    for (int line = 0; line < list.topLevelItemCount(); ++line) {
        const QTreeWidgetItem* item = list.topLevelItem(line);
        QStringList columns;
        for (int column = 0; column < item->columnCount(); ++column)
            columns << item->text(column);
        rows.push_back(columns);
    }
    return rows;
}

// Ann, signed up and through the course list, holds a test of each demo course; Bob, added on
// the add-user form, holds none; Cy was deleted. The list shows each of Ann's tests as a line of
// its own, Bob with his three columns, and no line of Cy; the student log prints the same lines.
TEST_F(ShellFlow, AdministrationListsEveryUserWithTheirTestsAndPrintsTheStudentLog)
{
    start();
    registerAnn();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skCourseSelection);
    form->ShowScreen(TScreenKind::skLogin);
    login().btnAddUser->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skRegistration);
    EXPECT_TRUE(registration().btnAdmin->isVisible());
    // Cy is added before Bob and deleted below, so the list must not show a deleted user.
    for (const auto& [first, last, password] : {std::tuple{"Cy", "Cole", "gone"}, std::tuple{"Bob", "Ray", "pw2"}}) {
        fillRegistration(first, last, first, password, password);
        registration().btnAdd->click();
    }
    ASSERT_TRUE(form->Users().DeleteUser(form->Users().UserbyName("Cy")).ok());

    registration().btnAdmin->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skAdmin);
    AdminScreen& admin = form->Admin();
    EXPECT_TRUE(admin.AdminListView->isVisible());
    EXPECT_EQ(admin.AdminListView->geometry(), QRect(48, 148, 547, 248));
    EXPECT_FALSE(registration().btnAdmin->isVisible());
    std::vector<QStringList> rows = AdminRows(*form->Admin().AdminListView);
    // Four lines: one per test of Ann's three courses, plus Bob's single line.
    ASSERT_EQ(rows.size(), 4u);
    QStringList tests;
    for (std::size_t line = 0; line < 3; ++line) {
        // Columns: user name, full name, password, test title, then the last and best post-test
        // results. Both results read N/A until set.
        EXPECT_EQ(rows[line].mid(0, 3), (QStringList{"Ann", "Ann Lee", "Secret"}));
        EXPECT_EQ(rows[line].mid(4), (QStringList{"N/A", "N/A"}));
        tests << rows[line][3];
        // Each test line carries its assignment record number; Bob's line has -1.
        EXPECT_GT(admin.AssignmentOfLine(static_cast<int>(line)), 0);
    }
    // Sorted because the order of Ann's tests in the list is not checked.
    tests.sort();
    EXPECT_EQ(tests, (QStringList{"Database Fundamentals Test", "Networking Essentials Test",
                                  "Working with Spreadsheets Test"}));
    EXPECT_EQ(rows[3], (QStringList{"Bob", "Bob Ray", "pw2"}));
    EXPECT_EQ(admin.AssignmentOfLine(3), -1);

    // A post-test result shows as a percentage once it is above 0; the list is made anew on entry.
    ASSERT_TRUE(form->Assignments().GoToRecord(admin.AssignmentOfLine(0)));
    ASSERT_TRUE(form->Assignments().SetLastPost(85).ok());
    ASSERT_TRUE(form->Assignments().SetBestPost(90).ok());
    // The list is rebuilt on each entry, so leaving and coming back shows the new results.
    admin.btnAdminDone->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skRegistration);
    EXPECT_FALSE(admin.AdminListView->isVisible());
    registration().btnAdmin->click();
    rows = AdminRows(*form->Admin().AdminListView);
    ASSERT_EQ(rows.size(), 4u);
    // 85 shows as "85%" and 90 as "90%"; results left at zero still read N/A.
    EXPECT_EQ(rows[0].mid(4), (QStringList{"85%", "90%"}));

    dialogs.shown.clear();
    // The student log opens in a print preview through the fake dialogs, so its text can be
    // checked.
    admin.btnAdminPrint->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const FakeDialogs::Shown& log = dialogs.shown.front();
    EXPECT_EQ(log.kind, QStringLiteral("preview"));
    EXPECT_EQ(log.pages, 1);
    // Each log line joins a list line's columns with single spaces.
    EXPECT_TRUE(log.text.contains(QStringLiteral("Ann Ann Lee Secret ") + rows[0][3] + QStringLiteral(" 85% 90%")))
        << log.text.toStdString();
    EXPECT_TRUE(log.text.contains(QStringLiteral("Ann Ann Lee Secret ") + rows[2][3] + QStringLiteral(" N/A N/A")));
    EXPECT_TRUE(log.text.contains(QStringLiteral("Bob Bob Ray pw2")))
        << log.text.toStdString();
    // Cy's last name does not appear, so the deleted user has no log line.
    EXPECT_FALSE(log.text.contains(QStringLiteral("Cole")));
    // Printing leaves the testing store closed.
    EXPECT_FALSE(form->Testing().IsOpen());
}

// The overview shows every password: a user who is not an administrator is refused.
TEST_F(ShellFlow, AdministrationIsRefusedToAUserWhoIsNoAdministrator)
{
    start();
    registerAnn();
    form.reset();
    administrator = false;
    start();
    login().btnAddUser->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skRegistration);
    registration().btnAdmin->click();
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skRegistration);
    ASSERT_FALSE(dialogs.shown.empty());
    // The refusal is the last message shown, and the screen stays on registration.
    EXPECT_EQ(dialogs.shown.back().text, QStringLiteral("Requires Administrator rights to view the users."));
}

// The courses the assigning window offers, as a person sees them: each course's title, whether it
// is ticked and whether it can be changed.
struct OfferedLine {
    // One line of the assigning window's course list, with equality over all three fields for
    // comparing whole lists.
    QString title;
    bool ticked;
    bool changeable;

    bool operator==(const OfferedLine&) const = default;
};

// Lets gtest print a failing line readably, for example "Networking Essentials ticked locked".
void PrintTo(const OfferedLine& line, std::ostream* out)
{
    *out << line.title.toStdString() << (line.ticked ? " ticked" : "") << (line.changeable ? "" : " locked");
}

std::vector<OfferedLine> OfferedLines(const QListWidget& list)
{
    std::vector<OfferedLine> lines;
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem* item = list.item(row);
        // A line counts as changeable when its item is enabled; a disabled item cannot be ticked.
        lines.push_back({item->text(), item->checkState() == Qt::Checked, (item->flags() & Qt::ItemIsEnabled) != 0});
    }
    return lines;
}

// Keeps, in order, the lines whose first column is the given user name.
std::vector<QStringList> LinesOf(const std::vector<QStringList>& rows, const QString& userName)
{
    std::vector<QStringList> lines;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(lines),
                 [&](const QStringList& row) { return row.value(0) == userName; });
    return lines;
}

// Bob, added on the add-user form, has never signed in. The administrator ticks one course for
// him, by keyboard, and his line shows its test; offered again, it is ticked and out of reach.
// His first sign-in adds only the other two courses, so each course is his once.
TEST_F(ShellFlow, AdministrationAssignsCoursesToAUserWhoNeverSignedIn)
{
    AdminScreen& admin = openAdministrationWith({"Bob"});
    EXPECT_TRUE(admin.btnAdminAssign->isVisible());
    // The button's accessible name is its caption, even though the skin draws it as an image.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(admin.btnAdminAssign)->text(QAccessible::Name),
              QStringLiteral("Assign Courses"));
    EXPECT_FALSE(admin.btnAdminAssign->image().isNull()) << "the demo skin draws the button";
    const auto bobLines = [&] { return LinesOf(AdminRows(*admin.AdminListView), QStringLiteral("Bob")); };
    // Bob has no tests, so his single line has three columns.
    ASSERT_EQ(bobLines(), (std::vector<QStringList>{{"Bob", "Bob Ray", "pw"}}));
    // Bob's line is made current so the window assigns to him.
    admin.AdminListView->setCurrentItem(admin.AdminListView->findItems(QStringLiteral("Bob"), Qt::MatchExactly).front());

    TAssignCoursesForm& window = *admin.AssignCoursesForm;
    std::vector<OfferedLine> offered;
    bool listHadFocus = false;
    ModalWatcher watcher;
    watcher.then([&](QDialog&) {
        offered = OfferedLines(*window.CourseList);
        // The window's keyboard focus starts in the list (the window may not be active yet).
        listHadFocus = window.focusWidget() == window.CourseList;
        // The first course is current: space ticks it, and Enter on OK closes the window.
        QTest::keyClick(window.CourseList, Qt::Key_Space);
        window.btnOK->setFocus();
        QTest::keyClick(window.btnOK, Qt::Key_Space);
    });
    admin.btnAdminAssignClick();
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_TRUE(listHadFocus);
    // The courses, in the order the window offers them, none ticked and all changeable.
    const std::vector<OfferedLine> none{{"Working with Spreadsheets", false, true},
                                        {"Networking Essentials", false, true},
                                        {"Database Fundamentals", false, true}};
    EXPECT_EQ(offered, none);
    EXPECT_EQ(bobLines(),
              (std::vector<QStringList>{{"Bob", "Bob Ray", "pw", "Working with Spreadsheets Test", "N/A", "N/A"}}));
    // The rebuilt list keeps Bob's line current.
    EXPECT_EQ(admin.AdminListView->currentItem()->text(0), QStringLiteral("Bob"));

    // Offered again: Bob's course is ticked and cannot be changed; every user's choice shows the
    // courses Ann and Bob both have. Cancel assigns nothing.
    std::vector<OfferedLine> everyUser;
    // Switching to every user changes the offer, then a tick is made and cancelled, which must
    // assign nothing.
    watcher.then([&](QDialog& dialog) {
        offered = OfferedLines(*window.CourseList);
        window.rbEveryUser->setChecked(true);
        everyUser = OfferedLines(*window.CourseList);
        window.CourseList->item(1)->setCheckState(Qt::Checked);
        window.btnCancel->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    admin.btnAdminAssignClick();
    ASSERT_EQ(watcher.seen.size(), 2u);
    // Bob's course is ticked and locked; the other two stay as before.
    EXPECT_EQ(offered, (std::vector<OfferedLine>{{"Working with Spreadsheets", true, false}, none[1], none[2]}));
    // Ann holds all three courses and Bob only the first, so the every-user offer also shows just
    // the first one ticked and locked.
    EXPECT_EQ(everyUser, offered);
    // The cancelled tick added no line for Bob.
    EXPECT_EQ(bobLines().size(), 1u);

    // Bob's first sign-in assigns the other two courses, and no second Working with Spreadsheets.
    admin.btnAdminDone->click();
    form->ShowScreen(TScreenKind::skLogin);
    login().edtUserName->setText(QStringLiteral("Bob"));
    login().edtPassword->setText(QStringLiteral("pw"));
    login().btnLoginClick();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skCourseSelection);
    const std::int32_t bob = form->Users().UserbyName("Bob");
    // Each course must appear exactly once among Bob's assignments after his first sign-in.
    for (const char* courseId : {"1", "2", "3"}) {
        SCOPED_TRACE(courseId);
        std::vector<std::string> listed;
        // The callback collects the product id of each assignment listed.
        form->Assignments().OnAssignment = [&](const std::string&, const std::string& prodId) { listed.push_back(prodId); };
        form->Assignments().ListAssignmentsByTypes(bob, ProductCourse);
        // Cleared so that later listings do not write into this loop's vector once it is gone.
        form->Assignments().OnAssignment = nullptr;
        EXPECT_EQ(std::count_if(listed.begin(), listed.end(),
                                [&](const std::string& id) { return QString::fromStdString(id).trimmed() == courseId; }),
                  1);
    }
}

// Every user at once: the users who lack a course get it, those who have it keep theirs.
TEST_F(ShellFlow, AdministrationAssignsACourseToEveryUser)
{
    AdminScreen& admin = openAdministrationWith({"Bob", "Cy"});
    TAssignCoursesForm& window = *admin.AssignCoursesForm;
    ModalWatcher watcher;
    watcher.then([&](QDialog&) {
        // Every user, course at row 1 ticked, then OK.
        window.rbEveryUser->setChecked(true);
        window.CourseList->item(1)->setCheckState(Qt::Checked);
        window.btnOK->click();
    });
    admin.btnAdminAssignClick();
    ASSERT_EQ(watcher.seen.size(), 1u);
    const std::vector<QStringList> rows = AdminRows(*admin.AdminListView);
    // Ann already held that course, and she still has exactly three lines.
    EXPECT_EQ(LinesOf(rows, QStringLiteral("Ann")).size(), 3u);
    // Bob and Cy each gain exactly that course as their only line.
    for (const char* name : {"Bob", "Cy"})
        EXPECT_EQ(LinesOf(rows, QString::fromLatin1(name)),
                  (std::vector<QStringList>{{name, QString::fromLatin1(name) + " Ray", "pw",
                                             "Networking Essentials Test", "N/A", "N/A"}}));
}

// A store that refuses the assignment is said as the screen's other failures are, and the list
// shows what was written.
TEST_F(ShellFlow, AdministrationSaysWhenTheStoreRefusesAnAssignment)
{
    AdminScreen& admin = openAdministrationWith({"Bob"});
    const std::int32_t bob = form->Users().UserbyName("Bob");
    dialogs.shown.clear();
    {
        // While in scope, the assignment table is held to its present size, so writing an
        // assignment is expected to fail.
        testing::FileSizeLimit full(std::filesystem::file_size(demo / "data" / "Assign.dbf"));
        // Called directly with Bob's id and two course ids, without the window.
        admin.AssignCourses({bob}, {"1", "2"});
    }
    // The engine's own report of the write comes first, then the screen's.
    ASSERT_FALSE(dialogs.shown.empty());
    // The last message is the screen's own error, naming the table that could not be written.
    EXPECT_EQ(dialogs.shown.back().kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs.shown.back().text,
              "The change could not be saved: record could not be written to " +
                  QString::fromStdString((demo / "data" / "Assign.dbf").string()));
    // Bob's line still shows no test, as nothing was written.
    EXPECT_EQ(LinesOf(AdminRows(*admin.AdminListView), QStringLiteral("Bob")),
              (std::vector<QStringList>{{"Bob", "Bob Ray", "pw"}}));
}

// The administration screen's list and the student log, previewed and written by corvala-tool,
// with or without the password column: without it the name takes the column's room.
struct PasswordColumns : ShellFlow {
    // Checks one setting through the administration list, the printed log, and the command-line
    // tool's PDF.
    void check(bool shown)
    {
        AdminScreen& admin = openAdministrationWith({"Bob"});
        const QTreeWidgetItem* header = admin.AdminListView->headerItem();
        QStringList captions;
        for (int column = 0; column < header->columnCount(); ++column)
            captions << header->text(column);
        const QStringList nameAndPassword = shown ? QStringList{"Bob Ray", "pw"} : QStringList{"Bob Ray"};
        EXPECT_EQ(captions.contains(QStringLiteral("Password")), shown);
        EXPECT_EQ(captions.size(), shown ? 6 : 5);
        // Without the password column, the name column is widened into its room.
        EXPECT_EQ(admin.AdminListView->columnWidth(1), shown ? 120 : 180);
        const std::vector<QStringList> rows = AdminRows(*admin.AdminListView);
        EXPECT_EQ(LinesOf(rows, QStringLiteral("Bob")), (std::vector<QStringList>{QStringList{"Bob"} + nameAndPassword}));
        const std::vector<QStringList> annLines = LinesOf(rows, QStringLiteral("Ann"));
        ASSERT_EQ(annLines.size(), 3u);
        // Ann's test lines have six columns, or five when the password is hidden.
        EXPECT_EQ(annLines[0].size(), shown ? 6 : 5);
        EXPECT_EQ(annLines[0].contains(QStringLiteral("Secret")), shown);

        const auto checkLog = [&](const QString& log) {
            EXPECT_EQ(log.contains(QStringLiteral("Password")), shown) << log.toStdString();
            EXPECT_EQ(log.contains(QStringLiteral("Secret")), shown) << log.toStdString();
            EXPECT_TRUE(log.contains(QStringLiteral("Bob ") + nameAndPassword.join(QChar(' ')))) << log.toStdString();
            // The test title sits at index 3, or 2 when the password column is left out.
            EXPECT_TRUE(log.contains(QStringLiteral("Ann Ann Lee ") + (shown ? "Secret " : "") + annLines[0][shown ? 3 : 2] +
                                     QStringLiteral(" N/A N/A")))
                << log.toStdString();
        };
        dialogs.shown.clear();
        admin.btnAdminPrint->click();
        ASSERT_EQ(dialogs.shown.size(), 1u);
        checkLog(dialogs.shown[0].text);
        // The player is closed before the tool reads the same demo folder.
        form.reset();

        const std::filesystem::path pdf = demo / "log.pdf";
        QProcess tool;
        // CORVALA_TEST_BINARY_DIR is the build directory that holds the tool.
        tool.start(QStringLiteral(CORVALA_TEST_BINARY_DIR "/tools/corvala-tool/corvala-tool"),
                   {QStringLiteral("report"), QStringLiteral("student-log"), QString::fromStdString(demo.path().string()),
                    QStringLiteral("--pdf"), QString::fromStdString(pdf.string())});
        // Waits up to 60 s; a tool that does not finish in time fails the test.
        ASSERT_TRUE(tool.waitForFinished(60000));
        // A non-zero exit prints the tool's error output.
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        // The PDF's text must pass the same checks as the preview.
        checkLog(testing::ReadPdf(pdf).text);
    }
};

TEST_F(PasswordColumns, ShownByDefault)
{
    // With install.ini untouched, the password column is shown.
    check(true);
}

// install.ini's [Administration] ShowPasswords=0, for a centre that prints the log.
TEST_F(PasswordColumns, HiddenByTheInstallation)
{
    // Written before the player starts, so both the player and the tool read it.
    IniFile((demo / "install.ini").string()).writeString("Administration", "ShowPasswords", "0");
    check(false);
}

}  // namespace
}  // namespace corvala
