// corvala-tool results export and report on an installation whose users, assignments and
// sessions lie on a database server (its DataServer setting), read as from its tables.
#include "../app/demo_installation.h"
#include "app/shell_config.h"
#include "datastore/data_store.h"
#include "pdf_text.h"
#include "platform/registry.h"
#include "scratch_database.h"
#include "status_checks.h"
#include "student_records_support.h"
#include "testing/t_testing.h"
#include "testing/test_schemas.h"
#include "xbase/xbase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace corvala {
namespace {

using corvala::testing::DemoFolder;
using corvala::testing::Ok;
using corvala::testing::ReadCsv;
using corvala::testing::RunTool;
using corvala::testing::ScratchDatabase;
using corvala::testing::StoreScriptedAttempts;
using corvala::testing::ToolRun;
namespace fs = std::filesystem;

// Names the server in the installation's settings, as an administrator sets up the seats.
void UseDataServer(const DemoFolder& demo, const std::string& dataServer)
{
    TShellConfig config;
    ReadProgramIdentity(demo.path(), config);
    auto key = Registry((demo / "registry.ini").string()).openKey(config.RegistryKey);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->writeString(DataServerSetting, dataServer));
}

// Every file of the data folder with its size.
std::map<std::string, std::uintmax_t> DataFiles(const DemoFolder& demo)
{
    std::map<std::string, std::uintmax_t> files;
    for (const auto& entry : fs::directory_iterator(demo / "data"))
        if (entry.is_regular_file())
            files.emplace(entry.path().filename().string(), entry.file_size());
    return files;
}

// A demo installation and a fresh database on the tests' server for it.
class ServerInstallation : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(database.connection().empty()) << database.error(); }

    std::string dataFolder() const { return (demo / "data").string() + "/"; }

    // Stores the scripted attempts in the installation's tables (no server) or on the server.
    void storeAttempts(const std::string& dataServer) const
    {
        EngineContext context;
        auto store = DataStore::Open(context, {dataServer, dataFolder(), demo / "NSTInf.ini"});
        ASSERT_TRUE(Ok(store));
        TTesting bank(context, dataFolder());
        StoreScriptedAttempts(store->users(), store->assignments(), store->sessions(), bank);
    }

    void runSql(const std::string& sql) const { ASSERT_EQ(database.run(sql), "") << sql; }

    // Takes the students' tables out of the data folder: what the tool reads then can only come
    // from the server.
    void removeStudentTables() const
    {
        std::vector<fs::path> students;
        for (const auto& entry : fs::directory_iterator(demo / "data")) {
            const QString stem = QString::fromStdString(entry.path().stem().string()).toLower();
            if (stem == "users" || stem == "assign" || stem == "testsess")
                students.push_back(entry.path());
        }
        ASSERT_FALSE(students.empty());
        for (const fs::path& file : students)
            fs::remove(file);
    }

    ToolRun exportResults(const QStringList& options) const
    {
        return RunTool(QStringList{"results", "export", QString::fromStdString(demo.path().string())} + options);
    }

    ScratchDatabase database;
    DemoFolder demo;
};

TEST_F(ServerInstallation, ExportsWhatTheTablesHold)
{
    ASSERT_NO_FATAL_FAILURE(storeAttempts(""));
    ASSERT_NO_FATAL_FAILURE(storeAttempts(database.connection()));
    // The visit moves to an earlier day in both stores, for --since to leave it out.
    {
        xbase::Code4 code;
        auto table = xbase::Data4::open(code, dataFolder() + "TestSess", TestSessionSchema().tags);
        ASSERT_TRUE(Ok(table));
        ASSERT_EQ((*table)->go(1), xbase::r4success);
        ASSERT_TRUE(Ok((*table)->field("DATE")->assign("20200105")));
        ASSERT_TRUE(Ok((*table)->unlock()));
    }
    runSql("UPDATE corvala.sessions SET started = '2020-01-05' WHERE id = 1");

    const std::vector<QStringList> cases = {
        {"--format", "csv"}, {"--format", "xapi"}, {"--format", "csv", "--since", "2020-01-06"}};
    std::vector<ToolRun> fromTables;
    for (const QStringList& options : cases)
        fromTables.push_back(exportResults(options));
    ASSERT_EQ(ReadCsv(fromTables[0].out).size(), 5u) << fromTables[0].out << fromTables[0].err;
    ASSERT_EQ(ReadCsv(fromTables[2].out).size(), 4u) << fromTables[2].out << fromTables[2].err;

    ASSERT_NO_FATAL_FAILURE(removeStudentTables());
    ASSERT_NO_FATAL_FAILURE(UseDataServer(demo, database.connection()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ToolRun fromServer = exportResults(cases[i]);
        const std::string options = cases[i].join(' ').toStdString();
        EXPECT_EQ(fromServer.exitCode, 0) << options << ": " << fromServer.err;
        EXPECT_EQ(fromServer.out, fromTables[i].out) << options;
        EXPECT_EQ(fromServer.err, fromTables[i].err) << options;
    }
}

// The server is read a page at a time: every session comes once, in ID order, across the pages'
// seams and past a last page that is full.
TEST_F(ServerInstallation, ExportGivesEverySessionOnceInOrder)
{
    ASSERT_NO_FATAL_FAILURE(storeAttempts(database.connection()));
    constexpr int Sessions = 1000;
    runSql("INSERT INTO corvala.sessions (assignid, typeflag, started, timestart, timeend) "
           "SELECT 1, 20, current_date, 0.375, 0.40625 FROM generate_series(6, " + std::to_string(Sessions) + ")");
    ASSERT_NO_FATAL_FAILURE(UseDataServer(demo, database.connection()));

    const ToolRun run = exportResults({});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> exported;
    for (const auto& row : ReadCsv(run.out))
        exported.push_back(row.front());
    std::vector<std::string> expected = {"session", "1", "2", "3", "4"};  // 5 was never saved
    for (int id = 6; id <= Sessions; ++id)
        expected.push_back(std::to_string(id));
    EXPECT_EQ(exported, expected);
}

TEST_F(ServerInstallation, ExportPassesOverAndRefusesAsFromTheTables)
{
    ASSERT_NO_FATAL_FAILURE(storeAttempts(database.connection()));
    ASSERT_NO_FATAL_FAILURE(UseDataServer(demo, database.connection()));
    // Ann's course assignment and Jo are gone (sessions 1, 4 and 5), session 3 is of no kind known.
    runSql("DELETE FROM corvala.assignments WHERE id = 1");
    runSql("DELETE FROM corvala.users WHERE username = 'lee, \"jo\"'");
    runSql("UPDATE corvala.sessions SET typeflag = 7 WHERE id = 3");
    const ToolRun left = exportResults({});
    ASSERT_EQ(left.exitCode, 0) << left.err;
    const auto rows = ReadCsv(left.out);
    ASSERT_EQ(rows.size(), 2u) << left.out;
    EXPECT_EQ(rows[1].front(), "2");
    EXPECT_NE(left.err.find("left out 3 sessions of users or assignments no longer there and 1 of an unknown kind"),
              std::string::npos)
        << left.err;

    // Each damage adds to the one before, and is found first.
    struct Case {
        const char* damage;
        const char* reason;
    };
    for (const Case& c : {Case{"UPDATE corvala.sessions SET qright = 14 WHERE id = 2",
                               "session 2: 14 right answers of 13 questions"},
                          Case{"UPDATE corvala.sessions SET answers = '\\x140000001c000000'::bytea WHERE id = 2",
                               "session 2: ANSWERS: "}}) {
        runSql(c.damage);
        const ToolRun run = exportResults({"--format", "xapi"});
        EXPECT_EQ(run.exitCode, 1) << c.damage;
        EXPECT_NE(run.err.find("the data server "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

TEST_F(ServerInstallation, ReportsPrintTheServersStudents)
{
    ASSERT_NO_FATAL_FAILURE(storeAttempts(database.connection()));
    ASSERT_NO_FATAL_FAILURE(UseDataServer(demo, database.connection()));
    const auto filesBefore = DataFiles(demo);
    const fs::path out = demo / "report.pdf";
    const QString folder = QString::fromStdString(demo.path().string());
    const QString pdf = QString::fromStdString(out.string());

    struct Case {
        QStringList arguments;
        std::vector<const char*> texts;
        int questions;  // the study guide's missed questions; -1 for another report
    };
    for (const Case& c : {Case{{"certificate", folder, "ann", "1"}, {"Completion Award", "Ann Lee"}, -1},
                          Case{{"study-guide", folder, "lee, \"jo\"", "1"}, {"Study Material for:", "Jo Lee"}, 4},
                          Case{{"student-log", folder}, {"ann", "Ann Lee", "lee, \"jo\"", "Jo Lee"}, -1}}) {
        const std::string kind = c.arguments.front().toStdString();
        fs::remove(out);
        const ToolRun run = RunTool(QStringList{"report"} + c.arguments + QStringList{"--pdf", pdf});
        ASSERT_EQ(run.exitCode, 0) << kind << ": " << run.err;
        const QString text = corvala::testing::ReadPdf(out).text;
        for (const char* wanted : c.texts)
            EXPECT_TRUE(text.contains(QString::fromUtf8(wanted))) << kind << ": " << wanted << " in " << text.toStdString();
        if (c.questions >= 0) {
            EXPECT_EQ(text.count(QStringLiteral("Question:")), c.questions) << text.toStdString();
        }
    }

    fs::remove(out);
    const ToolRun failed = RunTool({"report", "certificate", folder, "lee, \"jo\"", "1", "--pdf", pdf});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find("has not passed the closed-book test of course 1 (best result 69%)"), std::string::npos)
        << failed.err;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(DataFiles(demo), filesBefore) << "the data folder's tables are neither read for students nor written";
}

// An installation whose server cannot be reached exports and prints nothing, and says why.
TEST(UnreachableDataServer, ExportAndReportsGiveTheServersMessage)
{
    const DemoFolder demo;
    ASSERT_NO_FATAL_FAILURE(UseDataServer(demo, "host=127.0.0.1 port=1 dbname=corvala"));
    const QString folder = QString::fromStdString(demo.path().string());
    const fs::path out = demo / "log.pdf";
    for (const QStringList& arguments :
         {QStringList{"results", "export", folder},
          QStringList{"report", "student-log", folder, "--pdf", QString::fromStdString(out.string())}}) {
        const ToolRun run = RunTool(arguments);
        const std::string command = arguments.join(' ').toStdString();
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_NE(run.err.find("The data server 127.0.0.1:1, database corvala cannot be reached"), std::string::npos)
            << command << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << command << ": " << run.out;
    }
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace corvala
