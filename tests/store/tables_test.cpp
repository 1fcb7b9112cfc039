/*
 * Exercises the store's tables over xbase files. UsersTable, TCourses, AssignmentsTable and
 * TGlossary open or create their files in the folder of a fresh StoreFolder, whose messages
 * collect what a table reports, such as "bad" for a damaged file. Tests add, read, update, delete
 * and list records, check how values round-trip, and reopen tables to see what persisted. Some
 * tests write fields directly through xbase::Data4 to make blank or narrow fields, then check how
 * the table classes read them. Statuses are checked through Ok and their code, field and reason,
 * and results that hold bytes through Text.
 */
#include "store/assignments_table.h"
#include "store/t_courses.h"
#include "store/t_glossary.h"
#include "store/users_table.h"
#include "store/table_schemas.h"
#include "store/utilities.h"
#include "status_checks.h"
#include "store_folder.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace corvala {
namespace {

using corvala::testing::ObjectOf;
using corvala::testing::Ok;
using corvala::testing::Text;

using DataStore = corvala::testing::StoreFolder;

// The password holds a NUL and a trailing space, and the city trailing spaces, so reading back
// shows whether values are kept byte for byte.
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
    UsersTable users(store.context, store.dir());
    EXPECT_TRUE(users.Empty());
    EXPECT_EQ(users.GetNextId(), 1);
    UserInfoStruct ada = sampleUser("ada");
    EXPECT_EQ(users.AddUser(ada).valueOr(-1), 1);
    EXPECT_EQ(ada.ID, 1);
    UserInfoStruct again = sampleUser("ada");
    // A second user with the same name is refused with e4duplicate, so ID 2 still goes to bob
    // next.
    EXPECT_EQ(users.AddUser(again).status().code(), xbase::e4duplicate);
    UserInfoStruct bob = sampleUser("bob");
    EXPECT_EQ(users.AddUser(bob).valueOr(-1), 2);
    EXPECT_FALSE(users.Empty());

    // The password is compared exactly: different case, or just its first two bytes, returns -1,
    // as an unknown user does, while a match returns the user's ID.
    EXPECT_EQ(users.Authenticate("ada", std::string("Se\0cret ", 8)), 1);
    EXPECT_EQ(users.Authenticate("ada", std::string("SE\0CRET ", 8)), -1);
    EXPECT_EQ(users.Authenticate("ada", "Se"), -1);
    EXPECT_EQ(users.Authenticate("nobody", "x"), -1);
    EXPECT_EQ(users.UserbyName("bob"), 2);
    // Name lookup is exact too, not by prefix.
    EXPECT_EQ(users.UserbyName("bo"), -1);

    UserInfoStruct read;
    read.ID = 1;
    EXPECT_TRUE(Ok(users.GetUser(read)));
    EXPECT_EQ(read.USERNAME, "ada");
    EXPECT_EQ(read.PASSWORD, ada.PASSWORD);
    EXPECT_EQ(read.CITY, "London  ");  // contact texts exactly as stored
    EXPECT_EQ(read.SSN, "123-45-6789");
    EXPECT_EQ(read.COMPANY, "Analytical Engines");
    EXPECT_EQ(read.EMPID, 1);
    // A new user starts signed out and with a non-blank date, though sampleUser set neither.
    EXPECT_EQ(read.STATUS, StatusSignedOut);
    EXPECT_NE(read.DATE, ZeroDate);
    EXPECT_TRUE(store.messages.empty());
}

TEST(UsersTable, UpdateStatusAndAddressTouchOnlyTheirFields)
{
    DataStore store;
    UsersTable users(store.context, store.dir());
    UserInfoStruct ada = sampleUser("ada");
    EXPECT_TRUE(Ok(users.AddUser(ada)));
    // SetStatus and SetLastIp each change one field, and the later UpdateUser must leave STATUS as
    // set here.
    EXPECT_TRUE(Ok(users.SetStatus(1, StatusInTest, 42)));
    EXPECT_TRUE(Ok(users.SetLastIp(1, "10.0.0.7")));
    ada.USERNAME = "ada2";
    ada.COMPANY = "";
    EXPECT_TRUE(Ok(users.UpdateUser(ada)));

    UserInfoStruct missing = sampleUser("ghost");
    missing.ID = 99;
    EXPECT_EQ(users.UpdateUser(missing).code(), xbase::r4eof);
    EXPECT_EQ(users.SetStatus(99, 1, 1).code(), xbase::r4eof);
    std::string address = "unchanged";
    // An unknown ID leaves the output string as it was.
    users.GetLastIp(99, address);
    EXPECT_EQ(address, "unchanged");
    users.GetLastIp(1, address);
    EXPECT_EQ(address, "10.0.0.7       ");

    UserInfoStruct read;
    read.ID = 1;
    EXPECT_TRUE(Ok(users.GetUser(read)));
    EXPECT_EQ(read.USERNAME, "ada2");
    // An empty company is stored as empty, not skipped by the update.
    EXPECT_EQ(read.COMPANY, "");
    EXPECT_EQ(read.STATUS, StatusInTest);
    UserInfoStruct untouched = missing;
    // A failed read leaves the struct untouched.
    EXPECT_FALSE(users.GetUser(untouched).ok());
    EXPECT_EQ(untouched.USERNAME, "ghost");
}

TEST(UsersTable, DeletingTheHighestIdReusesIt)
{
    DataStore store;
    UsersTable users(store.context, store.dir());
    for (const char* name : {"a", "b", "c"}) {
        UserInfoStruct info = sampleUser(name);
        EXPECT_TRUE(Ok(users.AddUser(info)));
    }
    // GetNextId gives one more than the highest ID left: after deleting 3 the highest is 2, so 3
    // comes back, and deleting 1 leaves the highest at 2, so it stays 3.
    EXPECT_TRUE(Ok(users.DeleteUser(3)));
    EXPECT_FALSE(users.UserExistsByID(3));
    EXPECT_FALSE(users.UserExists("c"));
    EXPECT_EQ(users.GetNextId(), 3);
    EXPECT_TRUE(Ok(users.DeleteUser(1)));
    EXPECT_EQ(users.GetNextId(), 3);
}

TEST(UsersTable, ListingsFollowTheOrderAndTheLetter)
{
    DataStore store;
    UsersTable users(store.context, store.dir());
    // zoe gets ID 1, amy 2, max 3 and bea 4; the last names differ in case and in a leading space,
    // and max's is empty.
    for (const auto& [name, last] : {std::pair{"zoe", " smith"}, {"amy", "Stone"}, {"max", ""}, {"bea", "Jones"}}) {
        UserInfoStruct info = sampleUser(name, last);
        EXPECT_TRUE(Ok(users.AddUser(info)));
    }
    std::vector<std::int32_t> listed;
    users.ListUsers(3);  // no event assigned: nothing happens
    // The handler's GetUser moves the table's current record, yet each listing below still visits
    // every user exactly once.
    users.OnListUser = [&](std::int32_t id) {
        listed.push_back(id);
        UserInfoStruct info;  // a handler that reads the user moves the table
        info.ID = id;
        EXPECT_TRUE(Ok(users.GetUser(info)));
    };
    users.ListUsers(3);
    EXPECT_EQ(listed, (std::vector<std::int32_t>{1, 2, 3, 4}));
    listed.clear();
    users.ListUsers(0);
    // Order 0 follows the user names amy, bea, max, zoe, giving IDs 2, 4, 3, 1, while order 3 gave
    // them by ID.
    EXPECT_EQ(listed, (std::vector<std::int32_t>{2, 4, 3, 1}));
    listed.clear();
    users.ListUsersFiltered(0, 's');
    // The letter matches the last name's first letter in either case and past a leading space
    // (Stone and smith), listed in name order, amy then zoe.
    EXPECT_EQ(listed, (std::vector<std::int32_t>{2, 1}));
    listed.clear();
    users.ListUsersFiltered(3, 'x');
    EXPECT_TRUE(listed.empty());
}

TEST(UsersTable, BlankDateReadsAsTheZeroDate)
{
    DataStore store;
    {
        UsersTable users(store.context, store.dir());
        UserInfoStruct info = sampleUser("ada");
        EXPECT_TRUE(Ok(users.AddUser(info)));
    }
    {
        // The UsersTable above is out of scope, so the file is opened directly, its first record's
        // DATE is blanked, and the lock is released before the table class reopens it.
        auto table = ObjectOf(xbase::Data4::open(store.context.code, store.dir() + "Users"));
        table->top();
        EXPECT_TRUE(Ok(table->field("DATE")->assign("")));
        EXPECT_TRUE(Ok(table->unlock()));
    }
    UsersTable users(store.context, store.dir());
    UserInfoStruct read;
    read.ID = 1;
    EXPECT_TRUE(Ok(users.GetUser(read)));
    // A blank date is read as ZeroDate rather than as an error.
    EXPECT_EQ(read.DATE, ZeroDate);
}

TEST(UsersTable, DamagedTableIsReportedAndKept)
{
    DataStore store;
    store.folder.write("Users.dbf", "not a table at all, but somebody's data");
    UsersTable users(store.context, store.dir());
    // The damage is reported once as bad, and the table then acts as empty.
    EXPECT_EQ(store.messages, std::vector<std::string>{"bad"});
    EXPECT_TRUE(users.Empty());
    UserInfoStruct info = sampleUser("ada");
    EXPECT_FALSE(users.AddUser(info).ok());
    // The damaged file is neither overwritten nor recreated, so its contents are still there.
    EXPECT_EQ(testing::readFile(store.folder / "Users.dbf"), "not a table at all, but somebody's data");
}

TEST(CoursesTable, TheCompanionProgramIsKeptAsWrittenForItsCourseOnly)
{
    DataStore store;
    TCourses courses(store.context, store.dir());
    ASSERT_EQ(courses.AddCourse("1", "Spreadsheets", "T1", "0", "c1\\", "intro1", 1, 0, 0), "1");
    ASSERT_EQ(courses.AddCourse("2", "Networking", "T2", "0", "c2\\", "intro2", 1, 0, 0), "2");

    // Course 3 does not exist, so nothing is stored.
    EXPECT_FALSE(courses.SetCompanionProgram("3", "Notes", "CorvalaNotes", "/opt/notes").ok());
    EXPECT_TRUE(Ok(courses.SetCompanionProgram("2", "Table Notes ", "CorvalaNotes\r\n", "C:\\Notes\\notes.exe")));

    ASSERT_TRUE(courses.GoToCourseId("2"));
    // The companion fields keep their trailing space and CR LF exactly, unlike titles, which
    // GetTitle returns trimmed.
    EXPECT_EQ(courses.GetIntName(), "Table Notes ");
    EXPECT_EQ(courses.GetIntClsName(), "CorvalaNotes\r\n");
    EXPECT_EQ(courses.GetIntDefPath(), "C:\\Notes\\notes.exe");
    ASSERT_TRUE(courses.GoToCourseId("1"));
    // Course 1 never had a companion set, so its fields stay empty.
    EXPECT_EQ(courses.GetIntName(), "");
    EXPECT_EQ(courses.GetIntClsName(), "");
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
    // A duplicate ID returns "0" and reports through Error and ErrorText instead of a status.
    EXPECT_EQ(courses.AddCourse("1", "again", "", "", "", "", 0, 0, 0), "0");
    EXPECT_TRUE(courses.Error);
    EXPECT_EQ(courses.ErrorText, "Course With Id 1, Already Exists.");
    EXPECT_EQ(courses.GetNumCourses(), 3);

    ASSERT_TRUE(courses.GoToCourseId("1"));  // not "10"
    // The title was stored with two trailing spaces and reads back without them.
    EXPECT_EQ(courses.GetTitle(), "Spreadsheets");
    EXPECT_EQ(courses.GetTestId(), "T1");
    EXPECT_EQ(courses.GetGenFile(), "intro1");
    EXPECT_EQ(courses.GetPath(), "");
    EXPECT_EQ(courses.GetIntName(), "");
    EXPECT_FALSE(courses.Exists("3"));

    std::vector<std::string> events;
    courses.OnCourseListStart = [&] { events.push_back("start"); };
    courses.OnCourseTitle = [&](const std::string& title, const std::string& id, const std::string& parent) {
        // GetTestId is called inside the handler, so the table must stand on the listed course at
        // each call.
        events.push_back(id + ":" + title + ":" + parent + ":" + courses.GetTestId());
    };
    courses.OnCourseListEnd = [&] { events.push_back("end"); };
    courses.ListCourseTitles();
    // Titles come in text order of the IDs, so 10 falls between 1 and 2.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "1:Spreadsheets:0:T1", "10:Tenth:1:T10",
                                                "2:Networking:0:T2", "end"}));

    // The index is zero-based over records in the order they were added, 2, 1, 10, so index 2 is
    // course 10 and index 3 is past the end.
    EXPECT_EQ(courses.GoToCourseByIndex(2), 0);
    EXPECT_EQ(courses.GetCourseId(), "10");
    EXPECT_NE(courses.GoToCourseByIndex(3), 0);

    EXPECT_EQ(courses.GetNextId(), "11");  // by number: "2" sorts after "10" as text
    EXPECT_TRUE(Ok(courses.RemoveCourse("10")));
    EXPECT_FALSE(courses.Exists("10"));
    // RemoveCourse only marks the record deleted: lookups no longer find it, but it counts until
    // PackDatabases removes it.
    EXPECT_EQ(courses.GetNumCourses(), 3);
    EXPECT_TRUE(Ok(courses.PackDatabases()));
    EXPECT_EQ(courses.GetNumCourses(), 2);
    // With 10 gone the highest number is 2, so the next ID is 3.
    EXPECT_EQ(courses.GetNextId(), "3");
    ASSERT_TRUE(courses.GoToCourseId("2"));
    EXPECT_EQ(courses.GetPath(), "course2\\");
}

TEST(AssignmentsTable, ScoresMarksAndLookups)
{
    DataStore store;
    AssignmentsTable assignments(store.context, store.dir());
    // AddAssignment takes the user, the product type, a number and the product ID, and returns the
    // new assignment ID, counting up from 1.
    EXPECT_EQ(assignments.AddAssignment(5, ProductCourse, 0, "1").valueOr(-1), 1);
    EXPECT_EQ(assignments.AddAssignment(5, ProductTest, 0, "T1").valueOr(-1), 2);
    EXPECT_EQ(assignments.AddAssignment(6, ProductCourse, 3, "1").valueOr(-1), 3);
    EXPECT_EQ(assignments.GetNextId(), 4);
    EXPECT_TRUE(assignments.Exists(5));
    EXPECT_FALSE(assignments.Exists(7));

    // Trailing spaces in the product ID do not affect the match, and GetProdId returns the ID
    // padded to 10 characters.
    ASSERT_TRUE(assignments.GoToAssignment(5, "T1   "));
    EXPECT_EQ(assignments.GetAssignmentId(), 2);
    // Last and best scores read -1 until one is set.
    EXPECT_EQ(assignments.GetLastPost(), -1);
    EXPECT_EQ(assignments.GetBestPost(), -1);
    EXPECT_EQ(assignments.GetProdId(), "T1        ");
    EXPECT_FALSE(assignments.GetDate().empty());
    EXPECT_TRUE(Ok(assignments.SetLastPost(0)));
    // Best is raised only when the new score exceeds it; -1 is below 0, so both end up 0.
    if (0 > assignments.GetBestPost()) {
        EXPECT_TRUE(Ok(assignments.SetBestPost(0)));
    }
    ASSERT_TRUE(assignments.GoToRecord(2));
    EXPECT_EQ(assignments.GetLastPost(), 0);
    EXPECT_EQ(assignments.GetBestPost(), 0);
    // Both the user and the product must match.
    EXPECT_FALSE(assignments.GoToAssignment(6, "T1"));

    ASSERT_TRUE(assignments.GoToAssignment(5, "1"));
    EXPECT_EQ(Text(assignments.GetBookmarks()), "");
    // The bookmarks hold binary bytes, NUL and 0xff among them, and read back unchanged.
    const std::string marks("\x01\x00\x00\xff\x00", 5);
    EXPECT_TRUE(Ok(assignments.SetBookmarks(marks)));
    EXPECT_TRUE(Ok(assignments.SetLastActive(123456)));  // session IDs past 9999 keep their link
    // 256 bytes are too many for the bookmarks, and the refusal leaves the five stored bytes as
    // they were.
    EXPECT_EQ(assignments.SetBookmarks(std::string(256, '\1')).code(), xbase::e4value);
    ASSERT_TRUE(assignments.GoToRecord(1));
    EXPECT_EQ(Text(assignments.GetBookmarks()), marks);
    EXPECT_EQ(assignments.GetLastActive(), 123456);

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
    // The product ID matches without its surrounding spaces; users 5 and 6 both have product 1,
    // and the end event fires once after them.
    assignments.ListAssignmentsByProduct(" 1 ");
    EXPECT_EQ(byProduct, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(ends, 1);

    // Deleting by user and product removes only user 5's assignment.
    EXPECT_TRUE(Ok(assignments.DeleteAssignment(5, "1")));
    EXPECT_FALSE(assignments.GoToAssignment(5, "1"));
    EXPECT_TRUE(assignments.GoToAssignment(6, "1"));
}

TEST(AssignmentsTable, BlankDateCountsAsTheFirstOf1990)
{
    DataStore store;
    {
        AssignmentsTable assignments(store.context, store.dir());
        EXPECT_TRUE(Ok(assignments.AddAssignment(1, ProductCourse, 0, "1")));
    }
    {
        // Blanks the first record's date directly in the file, as in the users test.
        auto table = ObjectOf(xbase::Data4::open(store.context.code, store.dir() + "Assign"));
        table->top();
        EXPECT_TRUE(Ok(table->field("DATE")->assign("")));
        EXPECT_TRUE(Ok(table->unlock()));
    }
    AssignmentsTable assignments(store.context, store.dir());
    ASSERT_TRUE(assignments.GoToRecord(1));
    EXPECT_EQ(assignments.GetDate(), FormatShortDate("19900101"));
    // The two dates format differently, so the comparison above could not pass for just any date.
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
        // Listing an empty glossary still fires start and end, and the file exists from the first
        // open on.
        EXPECT_TRUE(std::filesystem::exists(courseDir + "Glossary.dbf"));
        EXPECT_TRUE(Ok(glossary.AddTerm("Router", "Forwards packets.  ")));
        EXPECT_TRUE(Ok(glossary.AddTerm("Cell", "A box in a sheet.")));
        // The definition keeps its two trailing spaces.
        EXPECT_EQ(Text(glossary.GetTerm("Router")), "Forwards packets.  ");
    }
    TGlossary glossary(store.context, courseDir);
    EXPECT_TRUE(Ok(glossary.AddTerm("Bridge", "Joins segments.")));
    // A missing term gives an empty definition, not an error.
    EXPECT_EQ(Text(glossary.GetTerm("Missing")), "");
    // UpdateTerm renames Cell to Cells and replaces its definition, and the old term is gone
    // afterwards.
    EXPECT_TRUE(Ok(glossary.UpdateTerm("Cell", "Cells", "Boxes.")));
    EXPECT_EQ(glossary.UpdateTerm("Nothing", "X", "Y").code(), xbase::r4eof);
    events.clear();
    glossary.OnGlossaryTerm = [&](const std::string& term) { events.push_back(term); };
    glossary.ListTerms();
    // Terms come in key order, not the order they were added, across reopening.
    EXPECT_EQ(events, (std::vector<std::string>{"Bridge", "Cells", "Router"}));
    EXPECT_EQ(Text(glossary.GetTerm("Cells")), "Boxes.");
    EXPECT_EQ(Text(glossary.GetTerm("Cell")), "");
}

// Text that a field cannot hold is refused before anything is stored, with the field named.
TEST(StoredText, ValuesThatDoNotFitAreRefusedAndNothingIsStored)
{
    DataStore store;
    UsersTable users(store.context, store.dir());
    TCourses courses(store.context, store.dir());
    const std::string courseDir = store.dir() + "course1/";
    std::filesystem::create_directories(courseDir);
    TGlossary glossary(store.context, courseDir);

    struct UserCase {
        const char* what;
        UserInfoStruct info;
        const char* field;
    };
    // Each case breaks one field: 21 characters where USERNAME holds 20, a character Windows-1252
    // cannot encode, and an EMPID wider than its field.
    UserInfoStruct longName = sampleUser(std::string(21, 'n'));
    UserInfoStruct chinese = sampleUser("li");
    chinese.FIRSTNAME = "\u674e";
    UserInfoStruct wideEmpId = sampleUser("emp");
    wideEmpId.EMPID = 1234567890;
    for (const UserCase& c : {UserCase{"name of 21 characters", longName, "USERNAME"},
                              UserCase{"a character Windows-1252 lacks", chinese, "FIRSTNAME"},
                              UserCase{"a number too wide", wideEmpId, "EMPID"}}) {
        SCOPED_TRACE(c.what);
        UserInfoStruct info = c.info;
        const auto added = users.AddUser(info);
        EXPECT_EQ(added.status().code(), xbase::e4value);
        EXPECT_EQ(added.status().field(), c.field);
        // CheckUser names the same field without storing anything, and AddUser fails before
        // storing, so the table stays empty.
        EXPECT_EQ(users.CheckUser(c.info).field(), c.field);
    }
    EXPECT_TRUE(users.Empty());
    UserInfoStruct fits = sampleUser(std::string(20, 'n'));
    ASSERT_TRUE(Ok(users.AddUser(fits)));
    EXPECT_EQ(users.Authenticate(std::string(20, 'n'), fits.PASSWORD), 1);
    // The 21-character name does not match the stored 20-character one, so names are not cut to
    // fit.
    EXPECT_FALSE(users.UserExists(std::string(21, 'n')));
    fits.LASTNAME = "\u674e";
    // A refused update stores none of its fields, so the last name read back is the one added.
    EXPECT_EQ(users.UpdateUser(fits).field(), "LASTNAME");
    UserInfoStruct read;
    read.ID = 1;
    EXPECT_TRUE(Ok(users.GetUser(read)));
    EXPECT_EQ(read.LASTNAME, "Lovelace");

    EXPECT_EQ(courses.AddCourse("12345678901", "Eleven", "T", "0", "", "", 1, 0, 0), "0");
    // Course IDs hold at most 10 characters; the next case overflows NUMCERT instead, and neither
    // adds a course.
    EXPECT_NE(courses.ErrorText.find("ID of Courses.dbf holds at most 10 characters"), std::string::npos)
        << courses.ErrorText;
    EXPECT_EQ(courses.AddCourse("1", "Title", "T", "0", "", "", 12345, 0, 0), "0");
    EXPECT_NE(courses.ErrorText.find("NUMCERT"), std::string::npos) << courses.ErrorText;
    EXPECT_EQ(courses.GetNumCourses(), 0);
    EXPECT_EQ(courses.AddCourse("1234567890", "Ten", "T", "0", "", "", 1, 0, 0), "1234567890");

    const std::string longTerm(51, 't');
    EXPECT_EQ(glossary.AddTerm(longTerm, "too long").field(), "TERM");
    // The euro sign exists in Windows-1252 but the snowman does not, so the definition is refused.
    EXPECT_EQ(glossary.AddTerm("Euro", "\u20ac and \u2603").field(), "DEFINITION");
    EXPECT_TRUE(Ok(glossary.AddTerm(std::string(50, 't'), "fits")));
    EXPECT_EQ(Text(glossary.GetTerm(longTerm)), "");
    EXPECT_EQ(Text(glossary.GetTerm(std::string(50, 't'))), "fits");
    std::vector<std::string> terms;
    glossary.OnGlossaryTerm = [&](const std::string& term) { terms.push_back(term); };
    glossary.ListTerms();
    // Only the 50-character term was stored.
    EXPECT_EQ(terms, std::vector<std::string>{std::string(50, 't')});
}

// Text crosses into the table's code page and back: UTF-8 above, Windows-1252 in the file.
TEST(StoredText, NonAsciiTextIsStoredInTheCodePageAndReadBackAsUtf8)
{
    DataStore store;
    {
        UsersTable users(store.context, store.dir());
        UserInfoStruct zoe = sampleUser("Zo\u00eb", "\u00c6r\u00f8");
        zoe.PASSWORD = "p\u00e4ss \u20ac";
        ASSERT_TRUE(Ok(users.AddUser(zoe)));
        ASSERT_TRUE(Ok(users.UpdateUser(zoe)));
    }
    // The user name is stored with ë as byte 0xEB and padded with spaces, and the last name and
    // password sit in the memo file, with the euro sign as 0x80.
    EXPECT_NE(testing::readFile(store.folder / "Users.dbf").find("Zo\xeb "), std::string::npos);
    const std::string memos = testing::readFile(store.folder / "Users.fpt");
    EXPECT_NE(memos.find("\xc6r\xf8"), std::string::npos);
    EXPECT_NE(memos.find("p\xe4ss \x80"), std::string::npos);

    UsersTable users(store.context, store.dir());
    EXPECT_TRUE(users.UserExists("Zo\u00eb"));
    // Accents are not folded, so Zoe is a different name.
    EXPECT_FALSE(users.UserExists("Zoe"));
    EXPECT_EQ(users.Authenticate("Zo\u00eb", "p\u00e4ss \u20ac"), 1);
    UserInfoStruct read;
    read.ID = 1;
    EXPECT_TRUE(Ok(users.GetUser(read)));
    EXPECT_EQ(read.USERNAME, "Zo\u00eb");
    EXPECT_EQ(read.LASTNAME, "\u00c6r\u00f8");
}

// A damaged memo is an error the caller sees; above all a damaged password never lets anyone in.
TEST(UsersTable, AnUnreadablePasswordNeverAuthenticates)
{
    DataStore store;
    {
        UsersTable users(store.context, store.dir());
        UserInfoStruct ada = sampleUser("ada");
        ASSERT_TRUE(Ok(users.AddUser(ada)));
    }
    std::filesystem::resize_file(store.folder / "Users.fpt", 512);  // every memo block gone
    UsersTable users(store.context, store.dir());
    // Opening does not notice the lost memo blocks and reports no message.
    EXPECT_TRUE(store.messages.empty());
    EXPECT_EQ(users.Authenticate("ada", ""), -1);
    // Once the password memo cannot be read, neither an empty password nor the right one lets the
    // user in.
    EXPECT_EQ(users.Authenticate("ada", std::string("Se\0cret ", 8)), -1);
    UserInfoStruct read;
    read.ID = 1;
    const xbase::Status readBack = users.GetUser(read);
    EXPECT_EQ(readBack.code(), xbase::e4memo);
    // GetUser returns e4memo but still fills the fields read from the main table file.
    EXPECT_EQ(read.USERNAME, "ada");
}

// Assignment tables of earlier releases keep their narrow LASTACTIVE: read as they are, and a
// value too wide for them is refused instead of being stored as asterisks.
TEST(AssignmentsTable, ANarrowLastActiveOfAnOlderTableRefusesWhatItCannotHold)
{
    DataStore store;
    // Copies the current schema with LASTACTIVE cut to 4 characters and creates the file before
    // the table class opens it.
    std::vector<xbase::Field4Info> older = AssignSchema().fields;
    for (xbase::Field4Info& field : older)
        if (field.name == "LASTACTIVE")
            field.length = 4;
    ASSERT_TRUE(Ok(xbase::Data4::create(store.context.code, store.dir() + "Assign", older, AssignSchema().tags)));
    AssignmentsTable assignments(store.context, store.dir());
    // The narrower field is accepted as it is, without a message.
    EXPECT_TRUE(store.messages.empty());
    // 9999 is the widest value four characters hold.
    ASSERT_TRUE(Ok(assignments.AddAssignment(1, ProductCourse, 9999, "1")));
    ASSERT_TRUE(assignments.GoToRecord(1));
    const xbase::Status refused = assignments.SetLastActive(10000);
    EXPECT_EQ(refused.field(), "LASTACTIVE");
    // 10000 needs five characters, so it is refused with the field and its width named.
    EXPECT_EQ(refused.reason(), "holds numbers of at most 4 characters; 10000 does not fit");
    ASSERT_TRUE(assignments.GoToRecord(1));
    // The refused value left the stored 9999 in place.
    EXPECT_EQ(assignments.GetLastActive(), 9999);
}

}  // namespace
}  // namespace corvala
