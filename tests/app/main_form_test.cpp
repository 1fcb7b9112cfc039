/*
 * Starts the main window, TForm1, on a small scratch installation and checks what start-up reads,
 * refuses and changes on disk. Each test builds an installation, constructs the form from its
 * services and then inspects StartupFailed, the loaded config, the messages the fake dialogs
 * collected and the files under data. Start-up fails on a missing registry key, data folder,
 * unusable display, held or unlockable installation lock, or an unusable table, each with its own
 * message. Unattended runs, chosen by the installation's argument, replace the user, assignment
 * and session tables while the catalogue stays. The exit prompt is answered by clicks queued
 * before it is shown.
 */
#include "app/exit_form.h"
#include "app/main_form.h"
#include "fake_dialogs.h"
#include "file_size_limit.h"
#include "platform/installation_lock.h"
#include "store/t_assignment.h"
#include "store/t_courses.h"
#include "store/t_user.h"
#include "small_installation.h"
#include "temp_folder.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

namespace corvala {
namespace {

using testing::FakeDialogs;
using testing::FakeDisplay;
using testing::FakePower;
using testing::TempFolder;
using Installation = testing::SmallInstallation;

TEST(MainForm, StartUpReadsTheInstallation)
{
    Installation installation;
    TForm1 form(installation.services());
    EXPECT_FALSE(form.StartupFailed());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Corvala"));
    EXPECT_EQ(form.size(), QSize(640, 480));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.Config().RegistryKey, "Software\\Test\\Lumora");
    // DatabaseDir comes back as the data folder with a backslash appended.
    EXPECT_EQ(form.Config().DatabaseDir, (installation.folder / "data").string() + "\\");
    EXPECT_FALSE(form.Config().SkipRegistration);
    EXPECT_TRUE(form.Config().IsAdministrator);
    EXPECT_TRUE(installation.dialogs.shown.empty());
}

TEST(MainForm, MissingRegistryKeyStopsStartUpWithItsMessage)
{
    Installation installation;
    // install.ini is overwritten to name a registry key that the registry file lacks.
    installation.folder.write("install.ini", "[Main]\r\nDatabaseKey=Software\\Elsewhere\r\n");
    TForm1 form(installation.services());
    EXPECT_TRUE(form.StartupFailed());
    // Once from the start-up picture window, once from the main window.
    const QString message = QStringLiteral("Registry entry not found for the home directory");
    EXPECT_EQ(installation.dialogs.texts(), (QStringList{message, message}));
}

TEST(MainForm, MissingDataFolderStopsStartUp)
{
    Installation installation("True");
    // registry.ini is rewritten with the skin settings but no DatabaseDir line.
    installation.folder.write("registry.ini", "[Software\\Test\\Lumora]\r\nGraphicDir=" +
                                                  (installation.folder / "skins").string() + "\r\nSkinDir=Plain\\\r\n");
    TForm1 form(installation.services());
    EXPECT_TRUE(form.StartupFailed());
    EXPECT_EQ(installation.dialogs.texts(), QStringList{"The installation names no data folder (DatabaseDir)."});
}

TEST(MainForm, DisplayThatCannotBeDeepenedStopsStartUp)
{
    Installation installation;
    // The fake display's current mode is swapped for one that the test expects start-up to reject.
    installation.display.now = {800, 600, 8, 60};
    TForm1 form(installation.services());
    EXPECT_TRUE(form.StartupFailed());
}

TEST(MainForm, UnattendedModeDeletesTheNineFilesWhateverTheirCase)
{
    Installation installation("True");
    // Three tables of three files each, named in mixed case; each must go whatever its case.
    const char* deleted[] = {"ASSIGN.CDX", "assign.dbf", "Assign.fpt", "Users.cdx", "users.FPT",
                             "USERS.dbf",  "TestSess.cdx", "TestSess.dbf", "testsess.fpt"};
    // These four must survive; Courses.dbf holding only "x" is what later stops start-up.
    const char* kept[] = {"Courses.dbf", "Courses.fpt", "gtest.dbf", "Glossary.dbf"};
    for (const char* name : deleted)
        installation.folder.write(std::string("data/") + name, "x");
    for (const char* name : kept)
        installation.folder.write(std::string("data/") + name, "x");

    TForm1 form(installation.services());
    // The catalogue written here is no table: start-up stops on it, after the deletions.
    EXPECT_TRUE(form.StartupFailed());
    EXPECT_TRUE(form.Config().SkipRegistration);
    // The user and assignment tables come back new and empty; none keeps the old content.
    for (const char* name : deleted)
        EXPECT_NE(testing::readFile(installation.folder / "data" / name), "x") << name;
    for (const char* name : kept)
        EXPECT_TRUE(std::filesystem::exists(installation.folder / "data" / name)) << name;
}

TEST(MainForm, ExitWithNoKeepsTheWindowAndYesClosesIt)
{
    Installation installation;
    TForm1 form(installation.services());
    form.show();
    QCoreApplication::processEvents();

    // The click is queued with a zero timer before ShowScreen, so it can only run once an event
    // loop spins while the exit prompt is up; the test relies on ShowScreen returning after the
    // answer.
    QTimer::singleShot(0, [&form] { form.ExitForm().btnNo->click(); });
    form.ShowScreen(TScreenKind::skExit);
    // No keeps the window open.
    EXPECT_TRUE(form.isVisible());

    QTimer::singleShot(0, [&form] { form.ExitForm().btnYes->click(); });
    form.ShowScreen(TScreenKind::skExit);
    EXPECT_FALSE(form.isVisible());
}

TEST(MainForm, ExitFormHasItsLayout)
{
    TExitForm exitForm;
    EXPECT_EQ(exitForm.size(), QSize(326, 165));
    EXPECT_EQ(exitForm.btnYes->geometry(), QRect(53, 107, 87, 37));
    EXPECT_EQ(exitForm.btnNo->geometry(), QRect(177, 107, 87, 37));
    EXPECT_TRUE(exitForm.windowFlags() & Qt::WindowStaysOnTopHint);
}

// The tables of the data store are opened at start-up, whatever the mode, and reported when damaged.
TEST(MainForm, TablesAreCreatedKeptAndEmptiedInUnattendedMode)
{
    // The same steps run once attended and once unattended, each on a new installation.
    for (const char* unattended : {"false", "true"}) {
        SCOPED_TRACE(unattended);
        Installation installation(unattended);
        {
            TForm1 form(installation.services());
            ASSERT_FALSE(form.StartupFailed());
            UserInfoStruct user;
            user.USERNAME = "first";
            // On new tables the first user, course and assignment all get key 1; valueOr(-1) turns
            // a failed add into -1.
            EXPECT_EQ(form.Users().AddUser(user).valueOr(-1), 1);
            EXPECT_EQ(form.Courses().AddCourse("1", "Course", "T1", "0", "", "g", 0, 0, 0), "1");
            EXPECT_EQ(form.Assignments().AddAssignment(1, ProductCourse, 0, "1").valueOr(-1), 1);
        }
        for (const char* table : {"Users.dbf", "Users.fpt", "Assign.dbf", "Courses.dbf"})
            EXPECT_TRUE(std::filesystem::exists(installation.folder / "data" / table)) << table;
        TForm1 again(installation.services());
        // Only the attended run keeps users and assignments; the unattended start of again empties
        // them.
        const bool keepsUsers = std::string(unattended) == "false";
        EXPECT_EQ(again.Users().Empty(), !keepsUsers);
        EXPECT_EQ(again.Assignments().Exists(1), keepsUsers);
        EXPECT_TRUE(again.Courses().Exists("1"));  // the catalogue stays in every mode
        EXPECT_TRUE(installation.dialogs.shown.empty());
    }
}

// Unattended mode empties the user tables at start-up: not those of a player that runs.
TEST(MainForm, AnInstallationInUseIsLeftAsItIs)
{
    Installation installation("True");
    // A users table with recognisable content, to show that unattended start-up leaves it alone.
    const auto users = installation.folder.write("data/Users.dbf", "the running player's users");
    // The test itself holds the data folder's lock for the life of running, as another running
    // player would.
    const InstallationLock running((installation.folder / "data").string());
    ASSERT_TRUE(running.acquired());
    TForm1 form(installation.services());
    EXPECT_TRUE(form.StartupFailed());
    EXPECT_EQ(installation.dialogs.texts(),
              QStringList{QString::fromStdString("This installation is in use by another copy of the player (" +
                                                 DescribeThisProcess() +
                                                 "). Only one copy at a time may work with its data; close the "
                                                 "other one first.")});
    // The table is untouched, so the in-use check comes before the unattended deletions.
    EXPECT_EQ(testing::readFile(users), "the running player's users");
}

TEST(MainForm, ADataFolderThatCannotBeLockedStopsStartUp)
{
    Installation installation;
    // Without the data folder there is nothing to lock; exactly one message, beginning with the
    // lock wording, is expected.
    std::filesystem::remove(installation.folder / "data");
    TForm1 form(installation.services());
    EXPECT_TRUE(form.StartupFailed());
    ASSERT_EQ(installation.dialogs.texts().size(), 1);
    EXPECT_TRUE(installation.dialogs.texts()[0].startsWith("The data folder of this installation cannot be locked ("));
}

// A table that cannot be used stops start-up with one message that names it and says what to
// do; the table is left as it was for repair, and no form that cannot work is shown.
TEST(MainForm, ATableThatCannotBeUsedStopsStartUpNamingIt)
{
    // Each case names the table, how to damage it after a first good start, and the file size
    // limit in bytes for the second start: the maximum means no limit, 0 means no file can grow.
    const struct {
        const char* name;
        const char* table;
        std::function<void(const std::filesystem::path& data)> damage;
        std::uint64_t room;
    } cases[] = {
        {"damaged catalogue", "Courses.dbf",
         [](const std::filesystem::path& data) { std::ofstream(data / "Courses.dbf") << std::string(40, '\x03'); },
         std::numeric_limits<std::uint64_t>::max()},
        {"truncated users", "Users.dbf",
         [](const std::filesystem::path& data) { std::filesystem::resize_file(data / "Users.dbf", 100); },
         std::numeric_limits<std::uint64_t>::max()},
        {"sessions on a full disk", "TestSess.dbf",
         [](const std::filesystem::path& data) {
             for (const char* file : {"TestSess.dbf", "TestSess.fpt", "TestSess.cdx"})
                 std::filesystem::remove(data / file);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation;
        const std::filesystem::path data = installation.folder / "data";
        {
            // A first start on the intact installation creates every table; it must succeed for
            // the damage to mean anything.
            TForm1 first(installation.services());
            ASSERT_FALSE(first.StartupFailed());
        }
        c.damage(data);
        // The table's size after damage, or 0 if it no longer exists, to compare after the failed
        // start.
        const auto before = std::filesystem::exists(data / c.table) ? std::filesystem::file_size(data / c.table) : 0;
        {
            // The size limit covers only the second start and ends with this scope.
            const testing::FileSizeLimit disk(c.room);
            TForm1 form(installation.services());
            EXPECT_TRUE(form.StartupFailed());
        }
        // Exactly one message; on failure all of them are printed, joined by a bar.
        ASSERT_EQ(installation.dialogs.texts().size(), 1) << installation.dialogs.texts().join('|').toStdString();
        const QString message = installation.dialogs.texts()[0];
        EXPECT_TRUE(message.contains((data / c.table).string().c_str())) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Restore the data folder"))) << message.toStdString();
        // The failed start must leave the damaged table at its damaged size, or still absent.
        EXPECT_EQ(std::filesystem::exists(data / c.table) ? std::filesystem::file_size(data / c.table) : 0, before);
        // Nothing half-made of a table that could not be created.
        if (c.room == 0) {
            EXPECT_FALSE(std::filesystem::exists(data / "TestSess.fpt"));
        }
    }
}

}  // namespace
}  // namespace corvala
