#include "store/t_assignment.h"
#include "store/t_courses.h"
#include "store/t_glossary.h"
#include "store/t_user.h"
#include "store/utilities.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace corvala {
namespace {

using corvala::testing::TempFolder;

// A data folder and the engine context as start-up sets it up, recording the messages shown.
struct DataStore {
    TempFolder folder;
    EngineContext context;
    std::vector<std::string> messages;

    DataStore()
    {
        context.code.errOff(true);
        context.code.errOff(false);
        context.code.errOpen(false);
        context.code.safety(false);
        context.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
    }
    std::string dir() const { return folder.path().string() + "/"; }
};

UserInfoStruct sampleUser(const std::string& name, const std::string& lastName = "Lovelace")
{
    UserInfoStruct info;
    info.USERNAME = name;
    info.FIRSTNAME = "Ada";
    info.LASTNAME = lastName;
    info.PASSWORD = std::string("Se\0cret ", 8);
    info.SSN = "123-45-6789";
    info.EMAIL = "ada@example.org";
    info.CITY = "London  ";
    info.RIGHTS = "admin";
    info.EMPID = 1;
    info.COMPANY = "Analytical Engines";
    return info;
}

TEST(UsersTable, AddedUsersReadBackAndAuthenticateExactly)
{
    DataStore store;
    TUser users(store.context, store.dir());
    EXPECT_TRUE(users.Empty());
    EXPECT_EQ(users.GetNextId(), 1);
    UserInfoStruct ada = sampleUser("ada");
    EXPECT_EQ(users.AddUser(ada), 1);
    EXPECT_EQ(ada.ID, 1);
    UserInfoStruct again = sampleUser("ada");
    EXPECT_EQ(users.AddUser(again), -1);
    UserInfoStruct bob = sampleUser("bob");
    EXPECT_EQ(users.AddUser(bob), 2);
    EXPECT_FALSE(users.Empty());

    EXPECT_EQ(users.Authenticate("ada", std::string("Se\0cret ", 8)), 1);
    EXPECT_EQ(users.Authenticate("ada", std::string("SE\0CRET ", 8)), -1);
    EXPECT_EQ(users.Authenticate("ada", "Se"), -1);
    EXPECT_EQ(users.Authenticate("nobody", "x"), -1);
    EXPECT_EQ(users.UserbyName("bob"), 2);
    EXPECT_EQ(users.UserbyName("bo"), -1);

    UserInfoStruct read;
    read.ID = 1;
    users.GetUser(read);
    EXPECT_EQ(read.USERNAME, "ada");
    EXPECT_EQ(read.PASSWORD, ada.PASSWORD);
    EXPECT_EQ(read.CITY, "London  ");  // contact texts exactly as stored
    EXPECT_EQ(read.SSN, "123-45-6789");
    EXPECT_EQ(read.COMPANY, "Analytical Engines");
    EXPECT_EQ(read.EMPID, 1);
    EXPECT_EQ(read.STATUS, StatusSignedOut);
    EXPECT_NE(read.DATE, ZeroDate);
    EXPECT_TRUE(store.messages.empty());
}

TEST(UsersTable, UpdateStatusAndAddressTouchOnlyTheirFields)
{
    DataStore store;
    TUser users(store.context, store.dir());
    UserInfoStruct ada = sampleUser("ada");
    users.AddUser(ada);
    EXPECT_EQ(users.SetStatus(1, StatusInTest, 42), 0);
    users.SetLastIp(1, "10.0.0.7");
    ada.USERNAME = "ada2";
    ada.COMPANY = "";
    EXPECT_EQ(users.UpdateUser(ada), 0);

    UserInfoStruct missing = sampleUser("ghost");
    missing.ID = 99;
    EXPECT_NE(users.UpdateUser(missing), 0);
    EXPECT_NE(users.SetStatus(99, 1, 1), 0);
    std::string address = "unchanged";
    users.GetLastIp(99, address);
    EXPECT_EQ(address, "unchanged");
    users.GetLastIp(1, address);
    EXPECT_EQ(address, "10.0.0.7       ");

    UserInfoStruct read;
    read.ID = 1;
    users.GetUser(read);
    EXPECT_EQ(read.USERNAME, "ada2");
    EXPECT_EQ(read.COMPANY, "");
    EXPECT_EQ(read.STATUS, StatusInTest);
    UserInfoStruct untouched = missing;
    users.GetUser(untouched);
    EXPECT_EQ(untouched.USERNAME, "ghost");
}

TEST(UsersTable, DeletingTheHighestIdReusesIt)
{
    DataStore store;
    TUser users(store.context, store.dir());
    for (const char* name : {"a", "b", "c"}) {
        UserInfoStruct info = sampleUser(name);
        users.AddUser(info);
    }
    users.DeleteUser(3);
    EXPECT_FALSE(users.UserExistsByID(3));
    EXPECT_FALSE(users.UserExists("c"));
    EXPECT_EQ(users.GetNextId(), 3);
    users.DeleteUser(1);
    EXPECT_EQ(users.GetNextId(), 3);
}

TEST(UsersTable, ListingsFollowTheOrderAndTheLetter)
{
    DataStore store;
    TUser users(store.context, store.dir());
    for (const auto& [name, last] : {std::pair{"zoe", " smith"}, {"amy", "Stone"}, {"max", ""}, {"bea", "Jones"}}) {
        UserInfoStruct info = sampleUser(name, last);
        users.AddUser(info);
    }
    std::vector<std::int32_t> listed;
    users.ListUsers(3);  // no event assigned: nothing happens
    users.OnListUser = [&](std::int32_t id) {
        listed.push_back(id);
        UserInfoStruct info;  // a handler that reads the user moves the table
        info.ID = id;
        users.GetUser(info);
    };
    users.ListUsers(3);
    EXPECT_EQ(listed, (std::vector<std::int32_t>{1, 2, 3, 4}));
    listed.clear();
    users.ListUsers(0);
    EXPECT_EQ(listed, (std::vector<std::int32_t>{2, 4, 3, 1}));
    listed.clear();
    users.ListUsersFiltered(0, 's');
    EXPECT_EQ(listed, (std::vector<std::int32_t>{2, 1}));
    listed.clear();
    users.ListUsersFiltered(3, 'x');
    EXPECT_TRUE(listed.empty());
}

TEST(UsersTable, BlankDateReadsAsTheZeroDate)
{
    DataStore store;
    {
        TUser users(store.context, store.dir());
        UserInfoStruct info = sampleUser("ada");
        users.AddUser(info);
    }
    {
        auto table = xbase::Data4::open(store.context.code, store.dir() + "Users");
        table->top();
        table->field("DATE")->assign("");
        table->unlock();
    }
    TUser users(store.context, store.dir());
    UserInfoStruct read;
    read.ID = 1;
    users.GetUser(read);
    EXPECT_EQ(read.DATE, ZeroDate);
}

TEST(UsersTable, DamagedTableIsReportedAndKept)
{
    DataStore store;
    store.folder.write("Users.dbf", "not a table at all, but somebody's data");
    TUser users(store.context, store.dir());
    EXPECT_EQ(store.messages, std::vector<std::string>{"bad"});
    EXPECT_TRUE(users.Empty());
    UserInfoStruct info = sampleUser("ada");
    EXPECT_EQ(users.AddUser(info), -1);
    EXPECT_EQ(testing::readFile(store.folder / "Users.dbf"), "not a table at all, but somebody's data");
}

TEST(CoursesTable, CatalogueOperations)
{
    DataStore store;
    TCourses courses(store.context, store.dir());
    EXPECT_EQ(courses.GetNextId(), "1");
    EXPECT_EQ(courses.AddCourse("2", "Networking", "T2", "0", "course2\\", "intro2", 1, 0, 0), "2");
    EXPECT_EQ(courses.AddCourse("1", "Spreadsheets  ", "T1", "0", "", "intro1", 1, 0, 0), "1");
    EXPECT_EQ(courses.AddCourse("10", "Tenth", "T10", "1", "c10\\", "g", 0, 0, 0), "10");
    EXPECT_FALSE(courses.Error);
    EXPECT_EQ(courses.AddCourse("1", "again", "", "", "", "", 0, 0, 0), "0");
    EXPECT_TRUE(courses.Error);
    EXPECT_EQ(courses.ErrorText, "Course With Id 1, Already Exists.");
    EXPECT_EQ(courses.GetNumCourses(), 3);

    ASSERT_TRUE(courses.GoToCourseId("1"));  // not "10"
    EXPECT_EQ(courses.GetTitle(), "Spreadsheets");
    EXPECT_EQ(courses.GetTestId(), "T1");
    EXPECT_EQ(courses.GetGenFile(), "intro1");
    EXPECT_EQ(courses.GetPath(), "");
    EXPECT_EQ(courses.GetIntName(), "");
    EXPECT_FALSE(courses.Exists("3"));

    std::vector<std::string> events;
    courses.OnCourseListStart = [&] { events.push_back("start"); };
    courses.OnCourseTitle = [&](const std::string& title, const std::string& id, const std::string& parent) {
        events.push_back(id + ":" + title + ":" + parent + ":" + courses.GetTestId());
    };
    courses.OnCourseListEnd = [&] { events.push_back("end"); };
    courses.ListCourseTitles();
    EXPECT_EQ(events, (std::vector<std::string>{"start", "1:Spreadsheets:0:T1", "10:Tenth:1:T10",
                                                "2:Networking:0:T2", "end"}));

    EXPECT_EQ(courses.GoToCourseByIndex(2), 0);
    EXPECT_EQ(courses.GetCourseId(), "10");
    EXPECT_NE(courses.GoToCourseByIndex(3), 0);

    courses.RemoveCourse("10");
    EXPECT_FALSE(courses.Exists("10"));
    EXPECT_EQ(courses.GetNumCourses(), 3);
    courses.PackDatabases();
    EXPECT_EQ(courses.GetNumCourses(), 2);
    EXPECT_EQ(courses.GetNextId(), "3");
    ASSERT_TRUE(courses.GoToCourseId("2"));
    EXPECT_EQ(courses.GetPath(), "course2\\");
}

TEST(AssignmentsTable, ScoresMarksAndLookups)
{
    DataStore store;
    TAssignment assignments(store.context, store.dir());
    EXPECT_EQ(assignments.AddAssignment(5, ProductCourse, 0, "1"), 1);
    EXPECT_EQ(assignments.AddAssignment(5, ProductTest, 0, "T1"), 2);
    EXPECT_EQ(assignments.AddAssignment(6, ProductCourse, 3, "1"), 3);
    EXPECT_EQ(assignments.GetNextId(), 4);
    EXPECT_TRUE(assignments.Exists(5));
    EXPECT_FALSE(assignments.Exists(7));

    ASSERT_TRUE(assignments.GoToAssignment(5, "T1   "));
    EXPECT_EQ(assignments.GetAssignmentId(), 2);
    EXPECT_EQ(assignments.GetLastPost(), -1);
    EXPECT_EQ(assignments.GetBestPost(), -1);
    EXPECT_EQ(assignments.GetProdId(), "T1        ");
    EXPECT_FALSE(assignments.GetDate().empty());
    assignments.SetLastPost(0);
    if (0 > assignments.GetBestPost())
        assignments.SetBestPost(0);
    ASSERT_TRUE(assignments.GoToRecord(2));
    EXPECT_EQ(assignments.GetLastPost(), 0);
    EXPECT_EQ(assignments.GetBestPost(), 0);
    EXPECT_FALSE(assignments.GoToAssignment(6, "T1"));

    ASSERT_TRUE(assignments.GoToAssignment(5, "1"));
    EXPECT_EQ(assignments.GetBookmarks(), "");
    const std::string marks("\x01\x00\x00\x01\x00", 5);
    assignments.SetBookmarks(marks);
    assignments.SetLastActive(17);
    ASSERT_TRUE(assignments.GoToRecord(1));
    EXPECT_EQ(assignments.GetBookmarks(), marks);
    EXPECT_EQ(assignments.GetLastActive(), 17);

    std::vector<std::string> listed;
    assignments.OnAssignment = [&](const std::string& id, const std::string& product) {
        listed.push_back(id + "=" + product);
    };
    assignments.ListAssignmentsByTypes(5, ProductCourse);
    EXPECT_EQ(listed, std::vector<std::string>{"1=1"});

    std::vector<std::int32_t> byProduct;
    int ends = 0;
    assignments.OnProductAssignment = [&](std::int32_t id) { byProduct.push_back(id); };
    assignments.OnProductListEnd = [&] { ++ends; };
    assignments.ListAssignmentsByProduct(" 1 ");
    EXPECT_EQ(byProduct, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(ends, 1);

    assignments.DeleteAssignment(5, "1");
    EXPECT_FALSE(assignments.GoToAssignment(5, "1"));
    EXPECT_TRUE(assignments.GoToAssignment(6, "1"));
}

TEST(AssignmentsTable, BlankDateCountsAsTheFirstOf1990)
{
    DataStore store;
    {
        TAssignment assignments(store.context, store.dir());
        assignments.AddAssignment(1, ProductCourse, 0, "1");
    }
    {
        auto table = xbase::Data4::open(store.context.code, store.dir() + "Assign");
        table->top();
        table->field("DATE")->assign("");
        table->unlock();
    }
    TAssignment assignments(store.context, store.dir());
    ASSERT_TRUE(assignments.GoToRecord(1));
    EXPECT_EQ(assignments.GetDate(), FormatShortDate("19900101"));
    EXPECT_NE(FormatShortDate("19900101"), FormatShortDate("19900102"));
}

TEST(GlossaryTable, TermsInKeyOrderWithExactDefinitions)
{
    DataStore store;
    const std::string courseDir = store.dir() + "course1/";
    std::filesystem::create_directories(courseDir);
    std::vector<std::string> events;
    {
        TGlossary glossary(store.context, courseDir);
        glossary.OnGlossaryListStart = [&] { events.push_back("start"); };
        glossary.OnGlossaryListEnd = [&] { events.push_back("end"); };
        glossary.ListTerms();
        EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
        EXPECT_TRUE(std::filesystem::exists(courseDir + "Glossary.dbf"));
        glossary.AddTerm("Router", "Forwards packets.  ");
        glossary.AddTerm("Cell", "A box in a sheet.");
        EXPECT_EQ(glossary.GetTerm("Router"), "Forwards packets.  ");
    }
    TGlossary glossary(store.context, courseDir);
    glossary.AddTerm("Bridge", "Joins segments.");
    EXPECT_EQ(glossary.GetTerm("Missing"), "");
    glossary.UpdateTerm("Cell", "Cells", "Boxes.");
    glossary.UpdateTerm("Nothing", "X", "Y");
    events.clear();
    glossary.OnGlossaryTerm = [&](const std::string& term) { events.push_back(term); };
    glossary.ListTerms();
    EXPECT_EQ(events, (std::vector<std::string>{"Bridge", "Cells", "Router"}));
    EXPECT_EQ(glossary.GetTerm("Cells"), "Boxes.");
    EXPECT_EQ(glossary.GetTerm("Cell"), "");
}

}  // namespace
}  // namespace corvala
