// The main window opens the store's tables at start-up and reports a damaged one with "bad".
#include "app/main_form.h"
#include "fake_dialogs.h"
#include "store/t_assignment.h"
#include "store/t_courses.h"
#include "store/t_user.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace corvala {
namespace {

using testing::FakeDialogs;
using testing::FakeDisplay;
using testing::FakePower;
using testing::TempFolder;

struct Installation {
    TempFolder folder;
    FakeDialogs dialogs;
    FakeDisplay display;
    FakePower power;

    // install.ini names the settings section, and registry.ini gives the data and graphics folders
    // and the skin Plain, whose scheme sets SkipRegistration to the test's value.
    explicit Installation(const std::string& skipRegistration)
    {
        folder.write("install.ini", "[Main]\r\nDatabaseKey=Software\\Test\\Lumora\r\n");
        folder.write("registry.ini", "[Software\\Test\\Lumora]\r\nDatabaseDir=" + (folder / "data").string() +
                                         "\r\nGraphicDir=" + (folder / "skins").string() + "\r\nSkinDir=Plain\\\r\n");
        folder.write("skins/Plain/scheme.ini", "[Misc]\r\nSkipRegistration=" + skipRegistration + "\r\n");
        std::filesystem::create_directories(folder / "data");
    }

    ShellServices services()
    {
        return {dialogs, display, power, [] { return false; }, folder.path(), (folder / "registry.ini").string(), {}};
    }
};

TEST(StartUpTables, TablesAreCreatedKeptAndEmptiedInUnattendedMode)
{
    // SkipRegistration true is the unattended mode, in which the next start-up empties users and
    // assignments.
    for (const char* unattended : {"false", "true"}) {
        SCOPED_TRACE(unattended);
        Installation installation(unattended);
        {
            TForm1 form(installation.services());
            ASSERT_FALSE(form.StartupFailed());
            UserInfoStruct user;
            user.USERNAME = "first";
            EXPECT_EQ(form.Users().AddUser(user), 1);
            form.Courses().AddCourse("1", "Course", "T1", "0", "", "g", 0, 0, 0);
            form.Assignments().AddAssignment(1, ProductCourse, 0, "1");
        }
        // Users.fpt is the memo file of the users table, created alongside Users.dbf.
        for (const char* table : {"Users.dbf", "Users.fpt", "Assign.dbf", "Courses.dbf"})
            EXPECT_TRUE(std::filesystem::exists(installation.folder / "data" / table)) << table;
        TForm1 again(installation.services());
        const bool keepsUsers = std::string(unattended) == "false";
        EXPECT_EQ(again.Users().Empty(), !keepsUsers);
        EXPECT_EQ(again.Assignments().Exists(1), keepsUsers);
        EXPECT_TRUE(again.Courses().Exists("1"));  // the catalogue stays in every mode
        // Creating and emptying tables showed no dialog at all.
        EXPECT_TRUE(installation.dialogs.shown.empty());
    }
}

TEST(StartUpTables, DamagedTableShowsBad)
{
    Installation installation("false");
    // Forty identical bytes in place of the course catalogue make a file that exists but cannot be
    // opened as a table.
    installation.folder.write("data/Courses.dbf", std::string(40, '\x03'));
    TForm1 form(installation.services());
    // A damaged table is reported but does not make start-up fail.
    EXPECT_FALSE(form.StartupFailed());
    EXPECT_TRUE(installation.dialogs.texts().contains(QStringLiteral("bad")));
}

}  // namespace
}  // namespace corvala
