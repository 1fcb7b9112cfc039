// The administration screen on a real demo installation: every user with their tests and
// post-test results, and the student log printed from it.
#include "app/admin_screen.h"
#include "app/login_screen.h"
#include "app/main_form.h"
#include "app/registration_screen.h"
#include "demo_installation.h"
#include "fake_dialogs.h"
#include "skins/image_button.h"
#include "store/t_assignment.h"
#include "store/t_user.h"
#include "testing/t_testing.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace corvala {
namespace {

using testing::DemoFolder;
using testing::FakeDialogs;
using testing::FakeDisplay;
using testing::FakePower;

struct AdminScreenTest : ::testing::Test {
    DemoFolder demo;
    FakeDialogs dialogs;
    FakeDisplay display;
    FakePower power;
    bool administrator = true;
    std::unique_ptr<TForm1> form;

    void start()
    {
        form = std::make_unique<TForm1>(ShellServices{dialogs, display, power, [this] { return administrator; },
                                                      demo.path(), (demo / "registry.ini").string(), {}});
        ASSERT_FALSE(form->StartupFailed());
        ASSERT_EQ(form->LoadSkin(form->Config().GraphicDir, form->Config().SkinDir), QString());
        form->show();
        QCoreApplication::processEvents();
    }

    RegistrationScreen& registration() { return form->Registration(); }

    void addUser(const char* first, const char* last, const char* user, const char* password)
    {
        registration().edtRegFirstName->setText(QString::fromLatin1(first));
        registration().edtRegLastName->setText(QString::fromLatin1(last));
        registration().edtRegUserName->setText(QString::fromLatin1(user));
        registration().edtRegPassword->setText(QString::fromLatin1(password));
        registration().edtRegVerifyPassword->setText(QString::fromLatin1(password));
        registration().btnAdd->click();
    }

    std::vector<QStringList> listedRows() const
    {
        std::vector<QStringList> rows;
        const QTreeWidget* list = form->Admin().AdminListView;
        for (int line = 0; line < list->topLevelItemCount(); ++line) {
            const QTreeWidgetItem* item = list->topLevelItem(line);
            QStringList columns;
            for (int column = 0; column < item->columnCount(); ++column)
                columns << item->text(column);
            rows.push_back(columns);
        }
        return rows;
    }
};

// Ann, signed up and through the course list, holds a test of each demo course; Bob, added on
// the add-user form, holds none; Cy was deleted. The list shows each of Ann's tests as a line of
// its own, Bob with his three columns, and no line of Cy; the student log prints the same lines.
TEST_F(AdminScreenTest, ListsEveryUserWithTheirTestsAndPrintsThemAsTheStudentLog)
{
    start();
    testing::SignUpAnn(registration());
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skCourseSelection);
    form->ShowScreen(TScreenKind::skLogin);
    form->Login().btnAddUser->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skRegistration);
    EXPECT_TRUE(registration().btnAdmin->isVisible());
    addUser("Cy", "Cole", "Cy", "gone");
    addUser("Bob", "Ray", "Bob", "pw2");
    ASSERT_TRUE(form->Users().DeleteUser(form->Users().UserbyName("Cy")).ok());

    registration().btnAdmin->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skAdmin);
    AdminScreen& admin = form->Admin();
    EXPECT_TRUE(admin.AdminListView->isVisible());
    EXPECT_EQ(admin.AdminListView->geometry(), QRect(48, 148, 547, 248));
    EXPECT_FALSE(registration().btnAdmin->isVisible());
    std::vector<QStringList> rows = listedRows();
    ASSERT_EQ(rows.size(), 4u);
    QStringList tests;
    for (std::size_t line = 0; line < 3; ++line) {
        EXPECT_EQ(rows[line].mid(0, 3), (QStringList{"Ann", "Ann Lee", "Secret"}));
        EXPECT_EQ(rows[line].mid(4), (QStringList{"N/A", "N/A"}));
        tests << rows[line][3];
        EXPECT_GT(admin.AssignmentOfLine(static_cast<int>(line)), 0);
    }
    tests.sort();
    EXPECT_EQ(tests, (QStringList{"Database Fundamentals Test", "Networking Essentials Test",
                                  "Working with Spreadsheets Test"}));
    EXPECT_EQ(rows[3], (QStringList{"Bob", "Bob Ray", "pw2"}));
    EXPECT_EQ(admin.AssignmentOfLine(3), -1);

    // A post-test result shows as a percentage once it is above 0; the list is made anew on entry.
    ASSERT_TRUE(form->Assignments().GoToRecord(admin.AssignmentOfLine(0)));
    ASSERT_TRUE(form->Assignments().SetLastPost(85).ok());
    ASSERT_TRUE(form->Assignments().SetBestPost(90).ok());
    admin.btnAdminDone->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skRegistration);
    EXPECT_FALSE(admin.AdminListView->isVisible());
    registration().btnAdmin->click();
    rows = listedRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].mid(4), (QStringList{"85%", "90%"}));

    dialogs.shown.clear();
    admin.btnAdminPrint->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const FakeDialogs::Shown& log = dialogs.shown.front();
    EXPECT_EQ(log.kind, QStringLiteral("preview"));
    EXPECT_EQ(log.pages, 1);
    EXPECT_TRUE(log.text.contains(QStringLiteral("Ann Ann Lee Secret ") + rows[0][3] + QStringLiteral(" 85% 90%")))
        << log.text.toStdString();
    EXPECT_TRUE(log.text.contains(QStringLiteral("Ann Ann Lee Secret ") + rows[2][3] + QStringLiteral(" N/A N/A")));
    EXPECT_TRUE(log.text.contains(QStringLiteral("Bob Bob Ray pw2")))
        << log.text.toStdString();
    EXPECT_FALSE(log.text.contains(QStringLiteral("Cole")));
    EXPECT_FALSE(form->Testing().IsOpen());
}

// The overview shows every password: a user who is not an administrator is refused.
TEST_F(AdminScreenTest, IsRefusedToAUserWhoIsNoAdministrator)
{
    start();
    testing::SignUpAnn(registration());
    form.reset();
    administrator = false;
    start();
    form->Login().btnAddUser->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skRegistration);
    registration().btnAdmin->click();
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skRegistration);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text, QStringLiteral("Requires Administrator rights to view the users."));
}

}  // namespace
}  // namespace corvala
