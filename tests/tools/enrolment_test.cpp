// corvala-tool users import and assign on a copy of the demo installation: a class enrolled from
// a CSV list, courses given ahead of time, and the player's own sign-in and course list after.
#include "../app/course_session.h"
#include "file_size_limit.h"
#include "status_checks.h"
#include "store/assignments_table.h"
#include "store/users_table.h"
#include "student_records_support.h"

#include <QListWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace corvala {
namespace {

using testing::DemoFolder;
using testing::RunTool;
using testing::TempFolder;
using testing::ToolRun;
namespace fs = std::filesystem;

// One assignment as stored: user, product type and product ID.
using StoredAssignment = std::tuple<std::int32_t, std::int32_t, std::string>;

// Folds the exit code, stdout and stderr into one message, so that a failed assertion shows
// everything the tool printed.
std::string Describe(const ToolRun& run)
{
    return "exit " + std::to_string(run.exitCode) + "\nstdout: " + run.out + "\nstderr: " + run.err;
}

// gtest builds a new fixture for each test, so each test works on its own copy of the demo
// installation, with a separate folder for the CSV lists.
class Enrolment : public ::testing::Test {
protected:
    // The tables are opened on the data folder with a trailing slash.
    std::string dataFolder() const { return (demo / "data").string() + "/"; }

    // Every call writes under the same name, list.csv, and the refusal messages are checked
    // against that name as "list.csv:<line>: <reason>".
    ToolRun importList(const std::string& text) const
    {
        const fs::path list = lists.write("list.csv", text);
        return RunTool({"users", "import", QString::fromStdString(list.string()),
                        QString::fromStdString(demo.path().string())});
    }

    // Passes user, course and installation folder as separate arguments; "--all" may stand in for
    // the user or the course.
    ToolRun assign(const QString& user, const QString& course) const
    {
        return RunTool({"assign", user, course, QString::fromStdString(demo.path().string())});
    }

    // The users the installation's table holds, by user name.
    std::map<std::string, UserInfoStruct> storedUsers() const
    {
        EngineContext context;
        UsersTable users(context, dataFolder());
        std::map<std::string, UserInfoStruct> found;
        for (std::int32_t id = 1; id < users.GetNextId(); ++id) {
            UserInfoStruct info;
            info.ID = id;
            if (users.UserExistsByID(id) && users.GetUser(info).ok())
                found.emplace(info.USERNAME, info);
        }
        return found;
    }

    // Lists the assignments in record-ID order, skipping records GoToRecord cannot reach. The
    // product ID is trimmed so that "1" compares equal whatever trailing blanks the stored field
    // carries.
    std::vector<StoredAssignment> storedAssignments() const
    {
        EngineContext context;
        AssignmentsTable assignments(context, dataFolder());
        std::vector<StoredAssignment> found;
        for (std::int32_t id = 1; id < assignments.GetNextId(); ++id)
            if (assignments.GoToRecord(id))
                found.emplace_back(assignments.GetUserId(), assignments.GetProdType(),
                                   TrimTrailingBlanks(assignments.GetProdId()));
        return found;
    }

    // Rereads the whole users table on each call and throws std::out_of_range if no user has that
    // name.
    std::int32_t userId(const std::string& name) const { return storedUsers().at(name).ID; }

    // The bytes of the users' and assignments' files, to show that nothing was written.
    std::map<std::string, std::string> studentFiles() const
    {
        std::map<std::string, std::string> files;
        for (const char* name : {"Users.dbf", "Users.fpt", "Assign.dbf", "Assign.fpt"})
            if (fs::exists(demo / "data" / name))
                files.emplace(name, testing::readFile(demo / "data" / name));
        return files;
    }

    DemoFolder demo;
    TempFolder lists;
};

// Uses CRLF line endings and the header in the order the import form uses.
const std::string TwoStudents = "username,firstname,lastname,password\r\nann,Ann,Lee,Secret\r\nbob,Bob,Ray,Hidden\r\n";

TEST_F(Enrolment, ImportAddsEveryListedUserAsTheFormWould)
{
    // Columns in another order, named as a spreadsheet heads them; a byte order mark; quoted
    // fields with a comma, doubled quotes and a line break; text beyond ASCII that Windows-1252 holds.
    const std::string list = "\xEF\xBB\xBF" "Password,E-Mail,Last Name,First_Name,USERNAME,Company\r\n"
                             "Secret ,ann@example.org,Lee,Ann,ann,\"Acme, \"\"North\"\"\"\r\n"
                             "\"p,w\",,Müller,Zoë,zoe,\"Unit 4\nDock Road\"\r\n"
                             "\r\n"
                             "Hidden,,Ray,Bob,bob,Initech\n";
    // The blank CRLF line between zoe and bob must be skipped rather than counted, and the last
    // line ends in a bare LF, so the tool has to report exactly 3 users.
    const ToolRun run = importList(list);
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.out, "added 3 users\n");

    const auto users = storedUsers();
    ASSERT_EQ(users.size(), 3u);
    const UserInfoStruct& ann = users.at("ann");
    // Ann's password keeps its trailing space ("Secret "), which shows that fields are not
    // trimmed. Her company comes from the quoted field, with the inner comma kept and each doubled
    // quote reduced to one.
    EXPECT_EQ(std::tie(ann.FIRSTNAME, ann.LASTNAME, ann.PASSWORD, ann.EMAIL, ann.COMPANY),
              std::make_tuple("Ann", "Lee", "Secret ", "ann@example.org", "Acme, \"North\""));
    EXPECT_EQ(ann.EMPID, 1);
    EXPECT_EQ(ann.STATUS, StatusSignedOut);
    const UserInfoStruct& zoe = users.at("zoe");
    EXPECT_EQ(std::tie(zoe.FIRSTNAME, zoe.LASTNAME, zoe.COMPANY),
              std::make_tuple("Zoë", "Müller", "Unit 4\nDock Road"));
    EXPECT_EQ(zoe.PASSWORD, "p,w");
    EXPECT_EQ(users.at("bob").COMPANY, "Initech");

    // The passwords are the sign-in passwords, exactly as listed.
    EngineContext context;
    UsersTable table(context, dataFolder());
    // Authenticate returns the user's ID on a match and -1 otherwise, so dropping the trailing
    // space of "Secret " must fail.
    EXPECT_EQ(table.Authenticate("ann", "Secret "), ann.ID);
    EXPECT_EQ(table.Authenticate("ann", "Secret"), -1);
    EXPECT_EQ(table.Authenticate("bob", "Hidden"), users.at("bob").ID);
}

TEST_F(Enrolment, AWriteFailingMidwayNamesExactlyTheUsersAdded)
{
    std::string list = "username,firstname,lastname,password\n";
    // Adds 40 users, user10 to user49. All the names are the same length, and because the numbers
    // are two digits their alphabetical order is their list order.
    for (int i = 10; i < 50; ++i)
        list += "user" + std::to_string(i) + ",First,Last,pw\n";
    const fs::path file = lists.write("list.csv", list);
    ToolRun run;
    {
        // The disk fills up after a few users: the tool inherits the limit.
        const testing::FileSizeLimit full(4000);
        run = RunTool({"users", "import", QString::fromStdString(file.string()),
                       QString::fromStdString(demo.path().string())});
    }
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    const std::string added = "Added: ";
    // The text between "Added: " and "; the rest of the file was not." must name the users the
    // tool really wrote.
    const std::size_t from = run.err.find(added);
    const std::size_t to = run.err.find("; the rest of the file was not.");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << run.err;
    std::string stored;
    // storedUsers() iterates in name order, and for user10…user49 that is also the import order.
    // The joined list, for example "user10, user11, user12", can therefore be compared with the
    // tool's message as one string.
    for (const auto& [name, user] : storedUsers())
        stored += (stored.empty() ? "" : ", ") + name;
    EXPECT_EQ(run.err.substr(from + added.size(), to - from - added.size()), stored);
    // The count must lie strictly between 0 and 40, so the write failed partway through rather
    // than before the first user or after the last.
    EXPECT_GT(storedUsers().size(), 0u);
    EXPECT_LT(storedUsers().size(), 40u);
}

struct RefusedList {
    const char* what;
    std::string text;
    // Each entry is a line number and a reason, in the form the tool prints after "list.csv:".
    std::vector<std::string> refusals;  // each "line: reason" as the tool names it
};

TEST_F(Enrolment, AListWithAnyRefusedLineAddsNoOneAndNamesEveryRefusedLine)
{
    ASSERT_EQ(importList("username,firstname,lastname,password\nann,Ann,Lee,Secret\n").exitCode, 0);
    const std::vector<RefusedList> cases = {
        {"good and refused lines",
         "username,firstname,lastname,password,company\n"
         "carl,Carl,Otto,pw,\n"                                      // 2: good
         "ann,Another,Ann,pw,\n"                                     // 3: in the installation
         "dave,Dave,Dunn,pw,\n"                                      // 4: good
         "dave,David,Dunn,pw2,\n"                                    // 5: twice in the list
         "averyveryverylongusername,Al,Long,pw,\n"                   // 6: 25 characters
         "omega,Olga,\xCE\xA9mega,pw,\n"                             // 7: not in Windows-1252
         "latin,L\xE9on,Blum,pw,\n"                                  // 8: Latin-1, not UTF-8
         "eve,Eve,,pw,\n"                                            // 9: no last name
         "fay,Fay,Fox,pw\n"                                          // 10: a field short
         "g\"il,Gil,Gray,pw,\n"                                      // 11: a stray quote
         "\"hal\"x,Hal,Hunt,pw,\n"                                   // 12: text after the closing quote
         "ivy,Ivy,Ives,pw,\"" + std::string(61, 'c') + "\"\n"        // 13: company of 61 characters
         "\"jo\nan\",Jo,Ann,pw,\n"                                   // 14-15: a line break in a user name
         "kim,Kim,Kent,pw,\n",                                       // 16: good, its line counted past the break
         {"3: the user name 'ann' exists already", "5: the user name 'dave' is also on line 4",
          "6: the user name holds at most 20 characters", "7: the last name cannot hold the character U+03A9",
          "8: it is not UTF-8 text", "9: no last name", "10: it has 4 fields where the header names 5",
          "11: field 1 holds a quote but does not begin with one", "12: field 1 goes on after its closing quote",
          "13: the company holds at most 60 characters",
          "14: the user name holds a line break or other control character"}},
        {"a required column missing", "username,firstname,pasword\nann,Ann,x\n",
         {"1: the header names an unknown column 'pasword'; the header names no last name column; the header "
          "names no password column"}},
        {"a quote never closed", "username,firstname,lastname,password\nlou,Lou,Ling,\"pw\n",
         {"2: the quoted field 4 is not closed"}},
        {"nothing but a header", "username,firstname,lastname,password\n", {"1: no user follows the header"}},
        {"an empty file", "", {"1: the file is empty"}},
    };
    // Taken once, before any case, so that every case is compared with the same bytes and a write
    // by any earlier case would also show.
    const auto before = studentFiles();
    for (const RefusedList& refused : cases) {
        SCOPED_TRACE(refused.what);
        const ToolRun run = importList(refused.text);
        EXPECT_EQ(run.exitCode, 1) << Describe(run);
        EXPECT_EQ(run.out, "");
        std::size_t namedLines = 0;
        for (std::size_t at = run.err.find(".csv:"); at != std::string::npos; at = run.err.find(".csv:", at + 1))
            ++namedLines;
        EXPECT_EQ(namedLines, refused.refusals.size()) << run.err;
        for (const std::string& refusal : refused.refusals)
            EXPECT_NE(run.err.find("list.csv:" + refusal), std::string::npos) << refusal << "\n" << run.err;
        EXPECT_NE(run.err.find("no user was added"), std::string::npos) << run.err;
        // Even a list that is mostly good leaves the users' and assignments' files byte for byte
        // as they were.
        EXPECT_EQ(studentFiles(), before);
    }
    // Only Ann, from the first import, is left.
    EXPECT_EQ(storedUsers().size(), 1u);
}

TEST_F(Enrolment, AssignsOneCourseAsTheCourseListWouldAndTheFirstSignInAddsOnlyTheOthers)
{
    ASSERT_EQ(importList(TwoStudents).exitCode, 0);
    const auto before = studentFiles();
    // An unknown user and an unknown course are both refused without writing anything.
    for (const auto& [user, course, refusal] : {std::tuple{"nobody", "1", "there is no user named 'nobody'"},
                                                std::tuple{"ann", "9", "there is no course 9"}}) {
        const ToolRun run = assign(user, course);
        EXPECT_EQ(run.exitCode, 1) << Describe(run);
        EXPECT_NE(run.err.find(refusal), std::string::npos) << run.err;
    }
    EXPECT_EQ(studentFiles(), before);

    const ToolRun run = assign("ann", "1");
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    // Course 1 gives two records, the course and its test WS100, which is why the tool reports "1
    // course with its test".
    EXPECT_EQ(run.out, "assigned 1 course with its test; 0 were assigned before\n");
    const std::int32_t ann = userId("ann");
    EXPECT_EQ(storedAssignments(),
              (std::vector<StoredAssignment>{{ann, ProductCourse, "1"}, {ann, ProductTest, "WS100"}}));

    testing::FakeDialogs dialogs;
    testing::FakeDisplay display;
    testing::FakePower power;
    auto form = testing::StartPlayer(demo, dialogs, display, power);
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skLogin);
    // Not under a running player: it holds the tables for its whole run.
    const ToolRun meanwhile = assign("--all", "--all");
    EXPECT_EQ(meanwhile.exitCode, 1);
    EXPECT_NE(meanwhile.err.find("close the player first"), std::string::npos) << meanwhile.err;
    form->Login().edtUserName->setText(QStringLiteral("ann"));
    form->Login().edtPassword->setText(QStringLiteral("Secret"));
    form->Login().btnLogin->click();
    // Signing in adds courses 2 and 3. The course list shows all three, and the records added are
    // placed after Ann's existing pair.
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skCourseSelection);
    EXPECT_EQ(form->CourseSelection().CourseListbox->count(), 3);
    // The player is closed before the table is read again.
    form.reset();
    EXPECT_EQ(storedAssignments(),
              (std::vector<StoredAssignment>{{ann, ProductCourse, "1"}, {ann, ProductTest, "WS100"},
                                             {ann, ProductCourse, "2"}, {ann, ProductTest, "NE200"},
                                             {ann, ProductCourse, "3"}, {ann, ProductTest, "DB300"}}));
}

TEST_F(Enrolment, AssigningEveryCourseToEveryUserTwiceAddsNothingTheSecondTimeNorAtSignIn)
{
    ASSERT_EQ(importList(TwoStudents).exitCode, 0);
    ASSERT_EQ(assign("bob", "2").exitCode, 0);

    const ToolRun first = assign("--all", "--all");
    ASSERT_EQ(first.exitCode, 0) << Describe(first);
    // With 2 users and 3 courses there are 6 pairs. Bob already had course 2, so 5 are new and 1
    // was assigned before.
    EXPECT_EQ(first.out, "assigned 5 courses with their tests; 1 was assigned before\n");
    const auto assigned = storedAssignments();
    // That makes 6 course records plus 6 test records, 12 in all.
    ASSERT_EQ(assigned.size(), 12u);
    for (const char* name : {"ann", "bob"})
        for (const auto& [course, test] : {std::pair{"1", "WS100"}, std::pair{"2", "NE200"}, std::pair{"3", "DB300"}})
            for (const auto& record : {StoredAssignment{userId(name), ProductCourse, course},
                                       StoredAssignment{userId(name), ProductTest, test}})
                EXPECT_EQ(std::count(assigned.begin(), assigned.end(), record), 1) << name << " " << course;

    const auto files = studentFiles();
    const ToolRun second = assign("--all", "--all");
    ASSERT_EQ(second.exitCode, 0) << Describe(second);
    // With every pair already present, the files must not change at all, not even by a rewrite of
    // identical content.
    EXPECT_EQ(second.out, "assigned 0 courses with their tests; 6 were assigned before\n");
    EXPECT_EQ(studentFiles(), files);

    // The player's own course list finds them assigned: it adds nothing.
    testing::FakeDialogs dialogs;
    testing::FakeDisplay display;
    testing::FakePower power;
    auto form = testing::StartPlayer(demo, dialogs, display, power);
    form->Login().edtUserName->setText(QStringLiteral("bob"));
    form->Login().edtPassword->setText(QStringLiteral("Hidden"));
    form->Login().btnLogin->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skCourseSelection);
    EXPECT_EQ(form->CourseSelection().CourseListbox->count(), 3);
    form.reset();
    // Bob's sign-in finds all three courses assigned and adds no records.
    EXPECT_EQ(storedAssignments(), assigned);
}

TEST_F(Enrolment, AssignTakesAllInPlaceOfUserOrCourseOnly)
{
    const QString folder = QString::fromStdString(demo.path().string());
    // Exit code 2 is expected for each wrong shape of command: "--all" with nothing for the other
    // place, "--all" given where the folder belongs, and one argument too many.
    for (const QStringList& arguments :
         {QStringList{"assign", "--all", folder}, QStringList{"assign", "ann", "1", "--all"},
          QStringList{"assign", "ann", "1", folder, "extra"}}) {
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString() << "\n" << run.err;
    }
    // After "--" it is a name like any other.
    const ToolRun named = RunTool({"assign", "--", "--all", "1", folder});
    EXPECT_EQ(named.exitCode, 1) << named.err;
    EXPECT_NE(named.err.find("there is no user named '--all'"), std::string::npos) << named.err;
}

}  // namespace
}  // namespace corvala
