// The same behaviour from either store of an installation: the tables of a data folder and a
// database server.
#include "datastore/data_store.h"
#include "datastore/pg_database.h"
#include "scratch_database.h"
#include "status_checks.h"
#include "store/utilities.h"
#include "store_folder.h"
#include "xbase/xbase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace corvala {
namespace {

using corvala::testing::Ok;
using corvala::testing::ScratchDatabase;
using corvala::testing::StoreFolder;
using corvala::testing::Text;

// With Tables the setting carries an empty connection string; with Server a scratch database is
// made first and its connection string goes into the setting, so the same test bodies run against
// both stores.
enum class StoreKind { Tables, Server };

// gtest builds a new fixture for each test and each parameter, so every test starts on a fresh
// folder and, for Server, a fresh scratch database, and no rows carry over between tests.
class EachStore : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override
    {
        // The database has to exist before Open, because setting() reads its connection string; an
        // empty string means it could not be made, and the fatal assert ends SetUp with the
        // database's error, so the test body never runs on a store that only looks like the server
        // case.
        if (GetParam() == StoreKind::Server) {
            database_.emplace();
            ASSERT_FALSE(database_->connection().empty()) << database_->error();
        }
        // A failed Open stops SetUp before store_ is filled, and gtest then skips the body, so the
        // tests dereference store_ without checking it.
        auto opened = DataStore::Open(folder_.context, setting());
        ASSERT_TRUE(Ok(opened));
        store_.emplace(std::move(*opened));
    }

    // An empty connection string is the Tables case; the data folder and an NSTInf.ini path inside
    // the temporary folder complete the setting in both cases.
    DataStoreSetting setting() const
    {
        return {database_ ? database_->connection() : std::string(), folder_.dir(),
                folder_.folder.path() / "NSTInf.ini"};
    }

    // Members are destroyed in reverse order, so store_ is closed before the scratch database and
    // then the folder are taken away.
    StoreFolder folder_;
    std::optional<ScratchDatabase> database_;
    std::optional<DataStore> store_;
};

// The texts hold non-ASCII letters and inner and trailing blanks, so the GetUser round trip below
// shows they come back exactly as given; ID is left for AddUser to fill in.
UserInfoStruct User(const std::string& name, const std::string& lastName)
{
    UserInfoStruct user;
    user.USERNAME = name;
    user.FIRSTNAME = "Zoë";
    user.LASTNAME = lastName;
    user.PASSWORD = "Se cret ";
    user.CITY = "Köln  ";
    user.COMPANY = "Orvendale";
    user.EMPID = 1;
    return user;
}

// Each call installs a new OnListUser that appends to its own vector, so the IDs of one listing
// never mix with another's, and they keep the order the store reported them in.
std::vector<std::int32_t> Listed(TUser& users, const std::function<void()>& list)
{
    std::vector<std::int32_t> ids;
    users.OnListUser = [&](std::int32_t id) { ids.push_back(id); };
    list();
    return ids;
}

TEST_P(EachStore, UsersAreAddedFoundChangedListedAndRemoved)
{
    TUser& users = store_->users();
    // A new store holds no users.
    EXPECT_TRUE(users.Empty());
    UserInfoStruct zed = User("zed", "Young");
    UserInfoStruct amy = User("amy", "zimmer");
    // valueOr(-1) turns a failed add into -1, which the ASSERT_GT checks below catch; the second
    // add must get a higher ID than the first.
    const std::int32_t zedId = users.AddUser(zed).valueOr(-1);
    const std::int32_t amyId = users.AddUser(amy).valueOr(-1);
    ASSERT_GT(zedId, 0);
    ASSERT_GT(amyId, zedId);
    EXPECT_EQ(zed.ID, zedId);
    EXPECT_FALSE(users.Empty());
    // GetNextId is past the highest ID given out so far.
    EXPECT_GT(users.GetNextId(), amyId);

    // A taken name, trailing blanks aside, is refused; so is a text the tables cannot hold, and
    // then nothing is stored.
    UserInfoStruct again = User("zed  ", "Other");
    EXPECT_EQ(users.AddUser(again).status().code(), xbase::e4duplicate);
    UserInfoStruct foreign = User("kim", "名");
    const auto refused = users.AddUser(foreign);
    // The refusal names the field that could not take the text, here the last name.
    EXPECT_EQ(refused.status().code(), xbase::e4value);
    EXPECT_EQ(refused.status().field(), "LASTNAME");
    EXPECT_FALSE(users.UserExists("kim"));

    // The password must match exactly, case and trailing blank included; a wrong password and an
    // unknown name both give -1.
    EXPECT_EQ(users.Authenticate("zed", "Se cret "), zedId);
    EXPECT_EQ(users.Authenticate("zed", "SE CRET "), -1);
    EXPECT_EQ(users.Authenticate("nobody", "Se cret "), -1);
    // UserbyName matches whole names only, so a prefix gives -1.
    EXPECT_EQ(users.UserbyName("amy"), amyId);
    EXPECT_EQ(users.UserbyName("am"), -1);

    // GetUser looks the record up by the ID set beforehand and fills in the rest of the struct.
    UserInfoStruct read;
    read.ID = zedId;
    ASSERT_TRUE(Ok(users.GetUser(read)));
    EXPECT_EQ(read.USERNAME, "zed");
    EXPECT_EQ(read.FIRSTNAME, "Zoë");
    EXPECT_EQ(read.PASSWORD, "Se cret ");
    EXPECT_EQ(read.CITY, "Köln  ");
    EXPECT_EQ(read.COMPANY, "Orvendale");
    // A new user starts signed out, with a date already set.
    EXPECT_EQ(read.STATUS, StatusSignedOut);
    EXPECT_NE(read.DATE, ZeroDate);

    // UpdateUser writes back the whole struct read earlier, while SetStatus and SetLastIp change
    // one field of the record found by ID.
    read.COMPANY = "Tavrex";
    EXPECT_TRUE(Ok(users.UpdateUser(read)));
    EXPECT_TRUE(Ok(users.SetStatus(zedId, StatusInTest, 42)));
    EXPECT_TRUE(Ok(users.SetLastIp(zedId, "10.0.0.7")));
    UserInfoStruct changed;
    changed.ID = zedId;
    ASSERT_TRUE(Ok(users.GetUser(changed)));
    EXPECT_EQ(changed.COMPANY, "Tavrex");
    EXPECT_EQ(changed.STATUS, StatusInTest);
    std::string address;
    users.GetLastIp(zedId, address);
    // Unlike the other texts, the address comes back padded with blanks to 15 characters.
    EXPECT_EQ(address, "10.0.0.7       ");

    // ListUsersById gives the order the users were added; mode 0 puts amy before zed, and with
    // filter 'Z' only amy is listed, whose last name starts with a lower-case z, not zed, whose
    // user name does.
    EXPECT_EQ(Listed(users, [&] { users.ListUsers(ListUsersById); }), (std::vector{zedId, amyId}));
    EXPECT_EQ(Listed(users, [&] { users.ListUsers(0); }), (std::vector{amyId, zedId}));
    EXPECT_EQ(Listed(users, [&] { users.ListUsersFiltered(0, 'Z'); }), (std::vector{amyId}));

    // Once deleted, every call by that ID fails, including an update with the struct read earlier.
    EXPECT_TRUE(Ok(users.DeleteUser(zedId)));
    EXPECT_FALSE(users.UserExistsByID(zedId));
    UserInfoStruct gone;
    gone.ID = zedId;
    EXPECT_FALSE(users.GetUser(gone).ok());
    EXPECT_FALSE(users.UpdateUser(changed).ok());
    EXPECT_FALSE(users.SetStatus(zedId, StatusSignedIn, 0).ok());
}

TEST_P(EachStore, AssignmentsKeepScoresProgressMarksAndTheirOrder)
{
    TAssignment& assignments = store_->assignments();
    // Three assignments, added in turn, so each gets a higher ID than the one before.
    const std::int32_t course = assignments.AddAssignment(7, 258, 0, "1").valueOr(-1);
    const std::int32_t test = assignments.AddAssignment(7, 257, 0, "T1").valueOr(-1);
    const std::int32_t other = assignments.AddAssignment(8, 258, 0, "1").valueOr(-1);
    ASSERT_GT(course, 0);
    EXPECT_GT(test, course);
    EXPECT_GT(other, test);

    // A new assignment is current, with no post-test yet.
    EXPECT_EQ(assignments.GetAssignmentId(), other);
    EXPECT_EQ(assignments.GetLastPost(), -1);
    EXPECT_EQ(assignments.GetBestPost(), -1);

    // The product ID matches with trailing blanks ignored, and GetProdId returns it padded with
    // blanks to ten characters.
    ASSERT_TRUE(assignments.GoToAssignment(7, "T1   "));
    EXPECT_EQ(assignments.GetAssignmentId(), test);
    EXPECT_EQ(assignments.GetProdId(), "T1        ");
    EXPECT_EQ(assignments.GetProdType(), 257);
    EXPECT_FALSE(assignments.GetDate().empty());
    EXPECT_TRUE(Ok(assignments.SetLastPost(0)));
    EXPECT_TRUE(Ok(assignments.SetBestPost(80)));
    EXPECT_TRUE(Ok(assignments.SetLastActive(12)));
    // 10000 is refused with e4value by both calls, leaving the 0 set just above, as read back
    // below.
    EXPECT_EQ(assignments.SetLastPost(10000).code(), xbase::e4value);
    EXPECT_EQ(assignments.RecordPostTest(10000).code(), xbase::e4value);

    // The marks hold a zero byte, so the string is built with an explicit length of 4.
    const std::string marks("\x01\0\x02\xff", 4);
    ASSERT_TRUE(assignments.GoToRecord(course));
    EXPECT_TRUE(Ok(assignments.SetBookmarks(marks)));
    // A mark string of 256 bytes is too long and is refused.
    EXPECT_EQ(assignments.SetBookmarks(std::string(256, '\x01')).code(), xbase::e4value);

    // GoToRecord reloads the test assignment after the switch to course, so these values were
    // stored and not just kept in memory.
    ASSERT_TRUE(assignments.GoToRecord(test));
    EXPECT_EQ(assignments.GetLastPost(), 0);
    EXPECT_EQ(assignments.GetBestPost(), 80);
    EXPECT_EQ(assignments.GetLastActive(), 12);
    // A post-test is the latest always, the best only when higher.
    EXPECT_TRUE(Ok(assignments.RecordPostTest(70)));
    EXPECT_EQ(assignments.GetLastPost(), 70);
    EXPECT_EQ(assignments.GetBestPost(), 80);
    EXPECT_TRUE(Ok(assignments.RecordPostTest(90)));
    EXPECT_EQ(assignments.GetBestPost(), 90);
    // Reading the record again shows that RecordPostTest stored both the latest and the best
    // value.
    ASSERT_TRUE(assignments.GoToRecord(test));
    EXPECT_EQ(assignments.GetLastPost(), 90);
    EXPECT_EQ(assignments.GetBestPost(), 90);
    ASSERT_TRUE(assignments.GoToAssignment(7, "1"));
    // The bookmarks come back byte for byte, the zero byte included.
    EXPECT_EQ(Text(assignments.GetBookmarks()), marks);

    std::vector<std::string> listed;
    assignments.OnAssignment = [&](const std::string& id, const std::string& product) {
        listed.push_back(id + ":" + product);
    };
    // Only the assignment matching both arguments is listed, reported as its ID in text with its
    // product.
    assignments.ListAssignmentsByTypes(7, 258);
    EXPECT_EQ(listed, (std::vector{std::to_string(course) + ":1"}));
    std::vector<std::int32_t> ofProduct;
    assignments.OnProductAssignment = [&](std::int32_t id) { ofProduct.push_back(id); };
    // " 1 " matches product "1" despite the blanks; course and other are both listed whatever
    // their first argument, test is not.
    assignments.ListAssignmentsByProduct(" 1 ");
    EXPECT_EQ(ofProduct, (std::vector{course, other}));

    EXPECT_TRUE(assignments.Exists(8));
    // Deleting the only assignment under 8 makes Exists(8) false, and a second delete fails.
    EXPECT_TRUE(Ok(assignments.DeleteAssignment(8, "1")));
    EXPECT_FALSE(assignments.GoToAssignment(8, "1"));
    EXPECT_FALSE(assignments.Exists(8));
    EXPECT_FALSE(assignments.DeleteAssignment(8, "1").ok());
    EXPECT_FALSE(assignments.GoToRecord(other));
}

TEST_P(EachStore, SessionsKeepTheAttemptAndAreListedByDay)
{
    TTestSession& sessions = store_->sessions();
    // TimeOfDay is replaced by a fixed value, so what is stored does not depend on when the test
    // runs.
    sessions.TimeOfDay = [] { return 0.5; };
    EXPECT_FALSE(sessions.StartTest(2, 3).ok());  // none is current yet
    // Two sessions for assignment 4; the one added last becomes current.
    const int visit = sessions.AddTestSession(4).valueOr(-1);
    const int attempt = sessions.AddTestSession(4).valueOr(-1);
    ASSERT_GT(visit, 0);
    ASSERT_GT(attempt, visit);
    EXPECT_EQ(sessions.GetId(), attempt);

    // The answers and history hold zero bytes, so both are built with explicit lengths.
    const std::string answers("\x14\0\0\0\x1c\0\0\0\0\0\0\0\xff\0\0\0\xff\xff\xff\xff", 20);
    const std::string history("\0\x01\xfe", 3);
    EXPECT_TRUE(Ok(sessions.StartTest(2, 3)));
    EXPECT_TRUE(Ok(sessions.EndTest(1, answers, history)));

    // The visit session got StartTest but never EndTest, so its answers are empty.
    ASSERT_TRUE(sessions.OpenTestSession(visit));
    EXPECT_TRUE(Ok(sessions.StartTest(20, 0)));
    EXPECT_EQ(Text(sessions.GetAnswers()), "");
    // The attempt session kept what StartTest and EndTest wrote: test type, number taken and
    // number right.
    ASSERT_TRUE(sessions.OpenTestSession(attempt));
    EXPECT_EQ(sessions.GetAssignId(), 4);
    EXPECT_EQ(sessions.GetTestType(), 2);
    EXPECT_EQ(sessions.GetTaken(), 3);
    EXPECT_EQ(sessions.GetRight(), 1);
    EXPECT_EQ(Text(sessions.GetAnswers()), answers);
    EXPECT_EQ(Text(sessions.GetHistory()), history);
    const auto today = sessions.GetDate();
    // The session is dated today, as the engine's date converted to a calendar date.
    EXPECT_EQ(today, DbfDateToDate(xbase::date4today()));

    // Answers whose layout is damaged are refused, naming the session.
    EXPECT_TRUE(Ok(sessions.EndTest(1, answers.substr(0, 19), history)));
    // Writing 19 of the 20 bytes succeeds; the damage only shows when the answers are read.
    const auto damaged = sessions.GetAnswers();
    EXPECT_FALSE(damaged.ok());
    EXPECT_NE(damaged.status().message().find("session " + std::to_string(attempt)), std::string::npos);

    std::vector<int> listed;
    sessions.OnSession = [&](int id) { listed.push_back(id); };
    // Both sessions of assignment 4 are listed, in the order they were added.
    sessions.ListSessions(4);
    EXPECT_EQ(listed, (std::vector{visit, attempt}));
    listed.clear();
    using std::chrono::days;
    using std::chrono::sys_days;
    // The filter keeps sessions dated after the given day: yesterday keeps both, today keeps
    // neither.
    sessions.ListSessionsFiltered(4, std::chrono::year_month_day(sys_days(today) - days(1)));
    EXPECT_EQ(listed, (std::vector{visit, attempt}));
    listed.clear();
    sessions.ListSessionsFiltered(4, today);
    EXPECT_TRUE(listed.empty());
    // An ID never given out cannot be opened.
    EXPECT_FALSE(sessions.OpenTestSession(attempt + 100));
}

TEST_P(EachStore, BookmarksAreKeptPerStudentAndCourse)
{
    TestBookmarks& bookmarks = store_->bookmarks();
    std::string problem = "stale";
    // A pair never written reads as a default BookmarkInfo, and the problem text passed in is
    // cleared.
    EXPECT_EQ(bookmarks.Read(12, "C1", &problem), BookmarkInfo{});
    EXPECT_EQ(problem, "");
    EXPECT_TRUE(Ok(bookmarks.Write(12, "C1", {true, false})));
    EXPECT_TRUE(Ok(bookmarks.Write(12, "C2", {true, true})));
    EXPECT_TRUE(Ok(bookmarks.Write(13, "C1", {false, true})));
    EXPECT_EQ(bookmarks.Read(12, "C1", &problem), (BookmarkInfo{true, false}));
    EXPECT_EQ(bookmarks.Read(12, "C2", &problem), (BookmarkInfo{true, true}));
    // Writing the same student and course again replaces the values and leaves the other student's
    // entry for C1 as it was.
    EXPECT_TRUE(Ok(bookmarks.Write(12, "C1", {false, true})));
    EXPECT_EQ(bookmarks.Read(12, "C1", &problem), (BookmarkInfo{false, true}));
    EXPECT_EQ(bookmarks.Read(13, "C1", &problem), (BookmarkInfo{false, true}));
}

// Each TEST_P runs twice, with instances named Tables and Server.
INSTANTIATE_TEST_SUITE_P(BothStores, EachStore, ::testing::Values(StoreKind::Tables, StoreKind::Server),
                         [](const auto& info) { return info.param == StoreKind::Tables ? "Tables" : "Server"; });

}  // namespace
}  // namespace corvala
