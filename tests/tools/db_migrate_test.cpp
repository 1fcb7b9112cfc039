// corvala-tool db migrate run as an administrator runs it: the students' data of an installation,
// written through the player's own tables, moved to a PostgreSQL server and back.
#include "datastore/data_store.h"
#include "datastore/pg_database.h"
#include "platform/installation_lock.h"
#include "platform/registry.h"
#include "scratch_database.h"
#include "status_checks.h"
#include "store/assignments_table.h"
#include "store/users_table.h"
#include "temp_folder.h"
#include "testing/answers_memo.h"
#include "testing/bookmark_file.h"
#include "testing/test_sessions_table.h"
#include "xbase/xbase.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace corvala {
namespace {

using corvala::testing::ObjectOf;
using corvala::testing::Ok;
using corvala::testing::ScratchDatabase;
using corvala::testing::TempFolder;
using corvala::testing::Text;
namespace fs = std::filesystem;

// The same key path is written into both ini files, and dataServer reads the setting back from it.
constexpr const char* RegistryKeyPath = "Software\\Tavrex\\Corvala\\Lumora";
// A student's ID of seven digits: its bookmark section could also be read as user 123456's.
constexpr std::int32_t LongId = 1234567;

// An installation as the tool finds one: install.ini naming its registry key, registry.ini
// holding the key with the data folder, and the folder.
struct Installation {
    TempFolder folder;

    // install.ini names the registry key, and registry.ini maps that key to the data folder. Both
    // files use CR LF line ends. The data folder exists from the start but holds no tables until
    // they are written.
    Installation()
    {
        folder.write("install.ini",
                     std::string("[Main]\r\nProgram Name=Tavrex\\Corvala\r\nDatabaseKey=") + RegistryKeyPath + "\r\n");
        folder.write("registry.ini", std::string("[") + RegistryKeyPath + "]\r\nDatabaseDir=" + dataDir() + "\r\n");
        fs::create_directories(folder / "data");
    }
    // The path ends with '/' because table paths are built by plain concatenation, as in dataDir()
    // + "Users".
    std::string dataDir() const { return (folder / "data").string() + "/"; }
    fs::path bookmarkFile() const { return folder / "NSTInf.ini"; }
    // registry.ini is reread on every call, so the result reflects what the tool last wrote. An
    // empty string means the tables are in use. A missing key yields a marker that cannot equal
    // any connection string.
    std::string dataServer() const
    {
        const auto key = Registry((folder / "registry.ini").string()).openKey(RegistryKeyPath);
        return key ? key->readString(DataServerSetting) : "<no registry key>";
    }
};

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// QProcess passes each argument without a shell, so the connection string needs no quoting. The
// tool gets 120 seconds. On a timeout the result keeps exitCode -1 and empty output, and a crash
// also gives -1.
ToolRun Migrate(const Installation& installation, const char* direction, const std::string& connection)
{
    QProcess tool;
    tool.start(QStringLiteral(CORVALA_TEST_BINARY_DIR "/tools/corvala-tool/corvala-tool"),
               {"db", "migrate", QString::fromStdString(installation.folder.path().string()), direction,
                QString::fromStdString(connection)});
    ToolRun run;
    if (!tool.waitForFinished(120000))
        return run;
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.out = tool.readAllStandardOutput().toStdString();
    run.err = tool.readAllStandardError().toStdString();
    return run;
}

// The tool's lines of counts for the installation FillInstallation writes.
std::string Counts(const char* outcome)
{
    std::string lines;
    // These are the lines for the four kinds of data in this order. For example, Counts("copied")
    // begins "users: 2 copied\n"; the deleted user is not counted.
    for (const auto& [noun, count] : {std::pair{"users", 2}, {"assignments", 3}, {"sessions", 2}, {"bookmarks", 2}})
        lines += std::string(noun) + ": " + std::to_string(count) + " " + outcome + "\n";
    return lines;
}

// These are the IDs handed out while filling, kept for later lookups. valueOr(-1) leaves -1 for
// any step that failed.
struct Ids {
    std::int32_t ann = 0;
    std::int32_t bob = 0;
    std::int32_t annCourse = 0;
    std::int32_t annTest = 0;
    std::int32_t longCourse = 0;
    int finished = 0;
    int visit = 0;
};

// Both strings contain NUL bytes, so they are built with explicit lengths, 4 and 11, to keep every
// byte.
const std::string Marks("\x02\x00\x05\x00", 4);
const std::string History("\x00\x01\xff history", 11);

std::string Answers()
{
    StoredAttempt attempt{true, -1, {{1, "T1", true, true, true, false, 2}, {2, "T1", false, true, true, true, 0}}};
    // The attempt is written out once in stored form, and later comparisons check it byte for
    // byte. A failed write gives "".
    return WriteAnswers(attempt).valueOr("");
}

// The names, the password with a space and an accent, and CITY with trailing spaces all have to
// survive the round trip unchanged.
UserInfoStruct Ann()
{
    UserInfoStruct ann;
    ann.USERNAME = "ann";
    ann.FIRSTNAME = "Zoë";
    ann.LASTNAME = "Müller";
    ann.PASSWORD = "pé ss";
    ann.CITY = "Köln  ";
    ann.COMPANY = "Orvendale";
    ann.EMPID = 7;
    return ann;
}

// Ann with a course, a test she finished and a bookmark; Bob, deleted; a student of a
// seven-digit ID with no date, as another program wrote him, with a course he visited and a
// bookmark.
Ids FillInstallation(const Installation& installation)
{
    EngineContext context;
    Ids ids;
    {
        // The table object lives only in this block, so it is gone before Users is opened directly
        // below.
        UsersTable users(context, installation.dataDir());
        UserInfoStruct ann = Ann();
        UserInfoStruct bob;
        bob.USERNAME = "bob";
        UserInfoStruct cem;
        cem.USERNAME = "cem";
        cem.LASTNAME = "Öz";
        ids.ann = users.AddUser(ann).valueOr(-1);
        ids.bob = users.AddUser(bob).valueOr(-1);
        EXPECT_TRUE(Ok(users.AddUser(cem)));
        EXPECT_TRUE(Ok(users.SetLastIp(ids.ann, "10.0.0.7")));
        // The deleted user stays in the table as a deleted record. The migration skips it, and
        // Records ignores it.
        EXPECT_TRUE(Ok(users.DeleteUser(ids.bob)));
    }
    {
        // The third record is rewritten as another program would have written it: a seven-digit ID
        // and a blank date. go(3) relies on the users having been appended in the order ann, bob,
        // cem.
        auto users = ObjectOf(xbase::Data4::open(context.code, installation.dataDir() + "Users"));
        EXPECT_TRUE(users);
        EXPECT_EQ(users->go(3), xbase::r4success);
        EXPECT_TRUE(Ok(users->field("ID")->assignLong(LongId)));
        EXPECT_TRUE(Ok(users->field("DATE")->assign("")));
        EXPECT_TRUE(Ok(users->unlock()));
    }
    {
        AssignmentsTable assignments(context, installation.dataDir());
        ids.annCourse = assignments.AddAssignment(ids.ann, ProductCourse, 0, "C1").valueOr(-1);
        // SetBookmarks, and SetBestPost below, act on the assignment just added.
        EXPECT_TRUE(Ok(assignments.SetBookmarks(Marks)));
        ids.annTest = assignments.AddAssignment(ids.ann, ProductTest, 0, "T1").valueOr(-1);
        EXPECT_TRUE(Ok(assignments.SetBestPost(50)));
        // This assignment uses LongId, which exists only after the direct rewrite of the Users
        // table above.
        ids.longCourse = assignments.AddAssignment(LongId, ProductCourse, 0, "C1").valueOr(-1);
    }
    {
        TestSessionsTable sessions(context, installation.dataDir());
        // The time of day is fixed, so the session's start and end times both read 0.375 on the
        // server.
        sessions.TimeOfDay = [] { return 0.375; };
        ids.finished = sessions.AddTestSession(ids.annTest).valueOr(-1);
        EXPECT_TRUE(Ok(sessions.StartTest(2, 2)));
        // The 1 passed here is what GetRight returns after the move.
        EXPECT_TRUE(Ok(sessions.EndTest(1, Answers(), History)));
        // A visit that never started: blank date and times.
        ids.visit = sessions.AddTestSession(ids.longCourse).valueOr(-1);
    }
    // Both bookmarks go to NSTInf.ini. The LongId entry is the case whose section text could be
    // mistaken for user 123456's.
    EXPECT_TRUE(Ok(WriteBookmarkInfo(installation.bookmarkFile(), ids.ann, "T1", {true, false})));
    EXPECT_TRUE(Ok(WriteBookmarkInfo(installation.bookmarkFile(), LongId, "C1", {true, true})));
    return ids;
}

// Every field of the table's records that are not deleted, in ID order: memos as their bytes,
// whole numbers as read (a blank one is 0, which the server's columns keep as 0), the rest as
// stored.
std::vector<std::vector<std::string>> Records(const Installation& installation, const std::string& table)
{
    xbase::Code4 code;
    // A fresh Code4 opens the table independently of the player's objects. A table that cannot be
    // opened gives an empty list.
    auto data = ObjectOf(xbase::Data4::open(code, installation.dataDir() + table));
    std::vector<std::vector<std::string>> records;
    if (!data)
        return records;
    for (int at = data->top(); at == xbase::r4success; at = data->skip()) {
        if (data->deleted())
            continue;
        std::vector<std::string> record;
        for (std::size_t field = 0; field < data->numFields(); ++field) {
            const xbase::Field4& value = data->fieldAt(field);
            // Memos are compared as raw bytes. N fields go through getLong, so a blank one reads
            // "0" on both sides.
            if (value.type() == 'M')
                record.push_back(Text(value.memoBytes()));
            else
                record.push_back(value.type() == 'N' ? std::to_string(value.getLong()) : value.str());
        }
        records.push_back(record);
    }
    // Rows are sorted by the number in their first field, ID in every table read here, so the
    // tables and the server copy compare regardless of record order.
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return std::stol(a.front()) < std::stol(b.front());
    });
    return records;
}

// The first column of the server's answer to a query, a line for each row.
std::string Query(PgDatabase& server, const std::string& sql)
{
    const auto rows = server.run(sql);
    // A failed query becomes text in the result, so EXPECT_EQ shows the server's message.
    if (!rows)
        return "<failed: " + rows.status().message() + ">";
    std::string text;
    for (int row = 0; row < rows->size(); ++row)
        text += rows->text(row, 0) + "\n";
    return text;
}

class DbMigrate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty connection means no scratch database could be made. The test stops there, with
        // the reason printed. Every test then starts from the same freshly filled tables.
        ASSERT_FALSE(database_.connection().empty()) << database_.error();
        ids_ = FillInstallation(installation_);
    }

    std::unique_ptr<PgDatabase> connect() const { return ObjectOf(PgDatabase::Connect(database_.connection())); }

    ScratchDatabase database_;
    Installation installation_;
    Ids ids_;
};

TEST_F(DbMigrate, CopiesEveryRowWithItsIdsToTheServerOnceAndSetsTheInstallationToUseIt)
{
    const ToolRun copied = Migrate(installation_, "--to", database_.connection());
    ASSERT_EQ(copied.exitCode, 0) << copied.err;
    const auto server = connect();
    ASSERT_TRUE(server);
    EXPECT_EQ(copied.out,
              Counts("copied") + "the installation now uses the data server " + server->serverName() + "\n");
    // registry.ini now holds the connection string the tool was given.
    EXPECT_EQ(installation_.dataServer(), database_.connection());

    // Bob's deleted record stayed behind; a blank date or time is NULL.
    const std::string added = Records(installation_, "Users").at(0).at(7);
    const std::string started = Records(installation_, "TestSess").at(0).at(3);
    EXPECT_EQ(Query(*server, "SELECT concat_ws(' ', id, username, coalesce(to_char(added, 'YYYYMMDD'), 'none'), "
                             "lastip) FROM corvala.users ORDER BY id"),
              "1 ann " + added + " 10.0.0.7\n1234567 cem none \n");
    EXPECT_EQ(Query(*server, "SELECT concat_ws(' ', id, assignid, coalesce(to_char(started, 'YYYYMMDD'), 'none'), "
                             "coalesce(timestart::text, 'none'), coalesce(timeend::text, 'none')) "
                             "FROM corvala.sessions ORDER BY id"),
              std::to_string(ids_.finished) + " " + std::to_string(ids_.annTest) + " " + started + " 0.375 0.375\n" +
                  std::to_string(ids_.visit) + " " + std::to_string(ids_.longCourse) + " none none none\n");

    // What the player reads from the server is what it wrote into the tables.
    EngineContext context;
    auto store =
        DataStore::Open(context, {database_.connection(), installation_.dataDir(), installation_.bookmarkFile()});
    ASSERT_TRUE(Ok(store));
    UserInfoStruct ann;
    ann.ID = ids_.ann;
    ASSERT_TRUE(Ok(store->users().GetUser(ann)));
    EXPECT_EQ(ann.FIRSTNAME, "Zoë");
    EXPECT_EQ(ann.LASTNAME, "Müller");
    EXPECT_EQ(ann.CITY, "Köln  ");
    EXPECT_EQ(ann.EMPID, 7);
    // Authenticate returns the user's ID, which is the same ID the tables handed out.
    EXPECT_EQ(store->users().Authenticate("ann", "pé ss"), ids_.ann);
    EXPECT_FALSE(store->users().UserExistsByID(ids_.bob));
    ASSERT_TRUE(store->assignments().GoToRecord(ids_.annCourse));
    EXPECT_EQ(Text(store->assignments().GetBookmarks()), Marks);
    ASSERT_TRUE(store->assignments().GoToRecord(ids_.annTest));
    EXPECT_EQ(store->assignments().GetBestPost(), 50);
    // The last post was never set, so -1 is the value stored for it.
    EXPECT_EQ(store->assignments().GetLastPost(), -1);
    ASSERT_TRUE(store->sessions().OpenTestSession(ids_.finished));
    EXPECT_EQ(Text(store->sessions().GetAnswers()), Answers());
    EXPECT_EQ(Text(store->sessions().GetHistory()), History);
    EXPECT_EQ(store->sessions().GetRight(), 1);
    EXPECT_EQ(store->bookmarks().Read(ids_.ann, "T1", nullptr), (BookmarkInfo{true, false}));
    EXPECT_EQ(store->bookmarks().Read(LongId, "C1", nullptr), (BookmarkInfo{true, true}));
    // This lookup spells the same text as LongId with "C1", yet must not return LongId's {true,
    // true}.
    EXPECT_EQ(store->bookmarks().Read(123456, "7C1", nullptr), (BookmarkInfo{false, true}));

    // Again: the server holds exactly these rows, and nothing changes.
    const ToolRun again = Migrate(installation_, "--to", database_.connection());
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // Only the count lines are compared, since the installation line follows them.
    EXPECT_EQ(again.out.substr(0, Counts("already there").size()), Counts("already there"));

    // A seat's new user takes the ID after the highest copied. Now the server holds a user the
    // tables lack: the copy is refused and nothing is written.
    UserInfoStruct dan;
    dan.USERNAME = "dan";
    // The server hands out LongId + 1 = 1234568, one above the highest copied ID, even though the
    // IDs in between are unused.
    EXPECT_EQ(store->users().AddUser(dan).valueOr(-1), LongId + 1);
    const ToolRun refused = Migrate(installation_, "--to", database_.connection());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("already holds other data (3 users, not the 2 of the tables); nothing was copied"),
              std::string::npos)
        << refused.err;
    // Still 3: the refused run wrote nothing.
    EXPECT_EQ(Query(*server, "SELECT count(*) FROM corvala.users"), "3\n");
}

TEST_F(DbMigrate, MovesTheServersRowsBackIntoNewTablesThatReadAsTheOriginals)
{
    ASSERT_EQ(Migrate(installation_, "--to", database_.connection()).exitCode, 0);
    Installation copy;
    // copy is a fresh installation with an empty data folder, which the move back fills.
    const ToolRun back = Migrate(copy, "--from", database_.connection());
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.out, Counts("copied") + "the installation now uses the tables in " + copy.dataDir() + "\n");
    // An empty data server setting means the installation reads its tables again.
    EXPECT_EQ(copy.dataServer(), "");

    for (const char* table : {"Users", "Assign", "TestSess"}) {
        SCOPED_TRACE(table);
        // Deleted records are skipped on both sides, so the deleted user's record left in the
        // original does not break the comparison.
        EXPECT_EQ(Records(copy, table), Records(installation_, table));
    }
    EXPECT_EQ(Records(copy, "Users").size(), 2u);

    // The player finds its way in the new tables.
    EngineContext context;
    UsersTable users(context, copy.dataDir());
    EXPECT_EQ(users.Authenticate("ann", "pé ss"), ids_.ann);
    EXPECT_EQ(users.UserbyName("cem"), LongId);
    // The next ID is LongId + 1, one above the highest ID written into the new tables.
    EXPECT_EQ(users.GetNextId(), LongId + 1);
    AssignmentsTable assignments(context, copy.dataDir());
    ASSERT_TRUE(assignments.GoToAssignment(ids_.ann, "C1"));
    EXPECT_EQ(Text(assignments.GetBookmarks()), Marks);
    TestSessionsTable sessions(context, copy.dataDir());
    ASSERT_TRUE(sessions.OpenTestSession(ids_.finished));
    EXPECT_EQ(Text(sessions.GetAnswers()), Answers());
    BookmarkIniFile bookmarks(copy.bookmarkFile());
    EXPECT_EQ(bookmarks.Read(ids_.ann, "T1", nullptr), (BookmarkInfo{true, false}));
    EXPECT_EQ(bookmarks.Read(LongId, "C1", nullptr), (BookmarkInfo{true, true}));

    // The original tables hold the server's rows too: moving back there writes nothing.
    const ToolRun home = Migrate(installation_, "--from", database_.connection());
    ASSERT_EQ(home.exitCode, 0) << home.err;
    EXPECT_EQ(home.out.substr(0, Counts("already there").size()), Counts("already there"));
    // The registry is switched back to the tables even though no row was written.
    EXPECT_EQ(installation_.dataServer(), "");
}

TEST_F(DbMigrate, RefusesToWriteTablesOverOtherDataOrWithTextsTheyCannotHold)
{
    ASSERT_EQ(Migrate(installation_, "--to", database_.connection()).exitCode, 0);
    const auto server = connect();
    ASSERT_TRUE(server);

    // A text the Windows-1252 tables have no character for.
    ASSERT_TRUE(Ok(server->run("UPDATE corvala.users SET lastname = '名' WHERE username = 'cem'")));
    Installation copy;
    const ToolRun unfit = Migrate(copy, "--from", database_.connection());
    EXPECT_EQ(unfit.exitCode, 1);
    // The error names the user's ID, the field and the table. No table and no bookmark file were
    // created, so the check ran before anything was written.
    EXPECT_NE(unfit.err.find("user 1234567: LASTNAME of Users.dbf"), std::string::npos) << unfit.err;
    for (const char* table : {"Users.dbf", "Assign.dbf", "TestSess.dbf"})
        EXPECT_FALSE(fs::exists(copy.folder / "data" / table)) << table;
    EXPECT_FALSE(fs::exists(copy.bookmarkFile()));

    // The original tables hold Öz where the server now holds 名.
    const std::string before = testing::readFile(installation_.folder / "data" / "Users.fpt");
    // Oz differs from the tables' Öz but fits Windows-1252, so this run reaches the comparison
    // with the existing tables instead of the character check.
    ASSERT_TRUE(Ok(server->run("UPDATE corvala.users SET lastname = 'Oz' WHERE username = 'cem'")));
    const ToolRun other = Migrate(installation_, "--from", database_.connection());
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_NE(other.err.find("already hold other data (user 1234567 differs in LASTNAME); nothing was written"),
              std::string::npos)
        << other.err;
    // Users.fpt is unchanged byte for byte, and the installation keeps using the server.
    EXPECT_EQ(testing::readFile(installation_.folder / "data" / "Users.fpt"), before);
    EXPECT_EQ(installation_.dataServer(), database_.connection());
}

TEST_F(DbMigrate, AFailedCopyLeavesTheServerAsItWas)
{
    // Two sessions of one ID, which the server refuses after the users and assignments went in.
    {
        xbase::Code4 code;
        auto sessions = ObjectOf(xbase::Data4::open(code, installation_.dataDir() + "TestSess"));
        ASSERT_TRUE(sessions);
        ASSERT_TRUE(Ok(sessions->appendBlank()));
        // The blank record gets the visit's ID. The server accepts users and assignments first,
        // then refuses the sessions.
        ASSERT_TRUE(Ok(sessions->field("ID")->assignLong(ids_.visit)));
        ASSERT_TRUE(Ok(sessions->unlock()));
    }
    const ToolRun failed = Migrate(installation_, "--to", database_.connection());
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find("the sessions could not be stored"), std::string::npos) << failed.err;
    const auto server = connect();
    ASSERT_TRUE(server);
    // Users plus assignments sum to 0, so the rows already sent were undone along with the
    // sessions.
    EXPECT_EQ(Query(*server,
                    "SELECT (SELECT count(*) FROM corvala.users) + (SELECT count(*) FROM corvala.assignments)"),
              "0\n");
    EXPECT_EQ(installation_.dataServer(), "");
}

TEST_F(DbMigrate, IsRefusedWhileAPlayerHoldsTheInstallationNamingIt)
{
    // This process holds the lock itself, so the message names this process as the holder.
    const InstallationLock player(installation_.dataDir());
    ASSERT_TRUE(player.acquired());
    const ToolRun refused = Migrate(installation_, "--to", database_.connection());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("is in use (" + DescribeThisProcess() + "); close the player first"), std::string::npos)
        << refused.err;
    EXPECT_EQ(installation_.dataServer(), "");
}

}  // namespace
}  // namespace corvala
