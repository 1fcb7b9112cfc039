// corvala-tool results export and report run as an administrator runs them, on a demo installation
// in which two students have watched movies and taken the spreadsheet course's test.
#include "../app/demo_installation.h"
#include "platform/ini_file.h"
#include "status_checks.h"
#include "student_records_support.h"
#include "store/assignments_table.h"
#include "store/users_table.h"
#include "testing/question_answer.h"
#include "testing/scoring.h"
#include "testing/test_sessions_table.h"
#include "testing/t_testing.h"
#include "testing/test_schemas.h"
#include "xbase/xbase.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>
#include <QUuid>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <set>

namespace corvala {
namespace {

using corvala::testing::DemoFolder;
using corvala::testing::Ok;
using corvala::testing::Questions;
using corvala::testing::ReadCsv;
using corvala::testing::RunTool;
using corvala::testing::StoreScriptedAttempts;
using corvala::testing::ToolRun;
namespace fs = std::filesystem;

// A demo installation in which Ann watched the spreadsheet course's movies, passed its
// closed-book test and bookmarked an open-book attempt, and Jo failed the closed-book test.
class AttemptsTaken : public ::testing::Test {
protected:
    // Fills the demo installation's tables through the store classes before each test. Every test
    // then starts from the same four saved sessions plus Jo's unsaved fifth. An ASSERT inside the
    // helper returns only from the helper, so ASSERT_NO_FATAL_FAILURE is what stops the test from
    // running on a half-filled store.
    void SetUp() override
    {
        const std::string data = (demo / "data").string() + "/";
        // One EngineContext is shared by all four tables opened below, each given the data folder
        // with a trailing slash.
        EngineContext context;
        UsersTable users(context, data);
        AssignmentsTable assignments(context, data);
        TestSessionsTable sessions(context, data);
        TTesting bank(context, data);
        ASSERT_NO_FATAL_FAILURE(StoreScriptedAttempts(users, assignments, sessions, bank));
    }

    // Changes the stored session as another program would.
    void changeSession(std::uint32_t record, const std::function<xbase::Status(xbase::Data4&)>& change) const
    {
        // Opens TestSess directly through xbase, outside the store classes, with
        // TestSessionSchema's tags. Record numbers start at 1 and follow the order
        // StoreScriptedAttempts saved the sessions: 1 the visit, 2 Ann's pass, 3 Ann's bookmark, 4
        // Jo's fail.
        xbase::Code4 code;
        auto table = xbase::Data4::open(code, (demo / "data" / "TestSess").string(), TestSessionSchema().tags);
        ASSERT_TRUE(Ok(table));
        ASSERT_EQ((*table)->go(record), xbase::r4success);
        ASSERT_TRUE(Ok(change(**table)));
        // The record is unlocked once changed, so that the tool, started afterwards in its own
        // process, can read it.
        ASSERT_TRUE(Ok((*table)->unlock()));
    }

    // Moves the first session (the visit) back to an earlier day.
    void dateVisit(const char* day) const
    {
        // DATE takes the day as eight digits in year, month, day order, as callers of dateVisit
        // pass it.
        changeSession(1, [day](xbase::Data4& table) { return table.field("DATE")->assign(day); });
    }

    ToolRun exportResults(const QStringList& options) const
    {
        // The installation folder follows the subcommand, and the options come after it. With no
        // --format the output is CSV, which the --since test relies on when it reads the export
        // with ReadCsv.
        return RunTool(QStringList{"results", "export", QString::fromStdString(demo.path().string())} + options);
    }

    static std::string today()
    {
        // Only the time of day is scripted, so the expected date column holds the run's own local
        // date in ISO form.
        return QDate::currentDate().toString(Qt::ISODate).toStdString();
    }

    // Share on the 1000-point scale, rounded half away from zero by lround: 11 right gives 846
    // (from 846.15), 3 gives 231, 9 gives 692, 10 gives 769.
    static std::string points(int right) { return std::to_string(std::lround(1000.0 * right / Questions)); }
    // The same share as a whole percent: 11 right gives 85 (from 84.6), 3 gives 23, 9 gives 69.
    // The 69 is the "best result 69%" in Jo's refused certificate.
    static std::string percent(int right) { return std::to_string(std::lround(100.0 * right / Questions)); }

    DemoFolder demo;
};

using ResultsExport = AttemptsTaken;

TEST_F(ResultsExport, CsvReadsBackAsOneRowPerSavedSession)
{
    // Exports every saved session as CSV.
    const ToolRun run = exportResults({"--format", "csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto rows = ReadCsv(run.out);
    // The header plus four rows. Session 5, which Jo began but never ended, has no row.
    ASSERT_EQ(rows.size(), 5u) << run.out;
    const std::vector<std::string> header = {"session", "user",   "course", "course_title", "test",
                                             "test_title", "mode", "status", "score",        "percent",
                                             "passed",  "duration", "date", "time"};
    EXPECT_EQ(rows[0], header);
    const std::string course = "Working with Spreadsheets";
    const std::string test = "Working with Spreadsheets Test";
    // Times come from the scripted fractions of a day: 0.375 × 86400 = 32400 s = 09:00:00, 0.5
    // gives 12:00:00, 0.75 gives 18:00:00, 0.99 gives 85536 s = 23:45:36. The visit lasts (0.40625
    // − 0.375) × 86400 = 2700 s. Jo's session ends past midnight at 864 s, so its duration is 864
    // + 86400 − 85536 = 1728 s rather than a negative span.
    const std::vector<std::vector<std::string>> expected = {
        {"1", "ann", "1", course, "", "", "movie-visit", "visited", "", "", "", "2700", today(), "09:00:00"},
        {"2", "ann", "1", course, "WS100", test, "closed-book", "finished", points(11), percent(11), "yes", "754",
         today(), "12:00:00"},
        {"3", "ann", "1", course, "WS100", test, "open-book", "bookmarked", points(3), percent(3), "", "60", today(),
         "18:00:00"},
        {"4", "lee, \"jo\"", "1", course, "WS100", test, "closed-book", "finished", points(9), percent(9), "no",
         std::to_string(864 + 86400 - 85536), today(), "23:45:36"},
    };
    // Compares the rows after the header one by one, naming the row on failure.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rows[i + 1], expected[i]) << "row " << i + 1;
    // The parsed rows hide how the name was written, so this checks the raw bytes: the comma and
    // the quotes force the field into quotes, each inner quote doubled.
    EXPECT_NE(run.out.find("\"lee, \"\"jo\"\"\""), std::string::npos) << "the name is quoted, its quotes doubled";
}

TEST_F(ResultsExport, SinceKeepsSessionsBegunOnOrAfterTheDay)
{
    // Puts the visit on an earlier day than the three tests, which stay on today.
    dateVisit("20200105");
    struct Case {
        const char* since;
        std::vector<std::string> sessions;
    };
    const std::string now = today();
    // --since is inclusive. The visit's own day keeps the visit, the day after drops it, and today
    // keeps the three sessions stored today.
    for (const Case& c : {Case{"2020-01-05", {"1", "2", "3", "4"}}, Case{"2020-01-06", {"2", "3", "4"}},
                          Case{now.c_str(), {"2", "3", "4"}}}) {
        const ToolRun run = exportResults({"--since", c.since});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::string> sessions;
        // Collects the first column, the session number; the header's "session" is dropped just
        // after.
        for (const auto& row : ReadCsv(run.out))
            sessions.push_back(row.front());
        sessions.erase(sessions.begin());
        EXPECT_EQ(sessions, c.sessions) << c.since;
    }
    // The malformed values are an impossible calendar day (February 2024 has 29 days), a one-digit
    // month, another field order, trailing text and a leading sign. Each must give exit code 1, a
    // message naming the expected form, and no standard output.
    for (const char* bad : {"2024-02-30", "2024-1-05", "05.01.2020", "2024-01-05x", "+024-01-05"}) {
        const ToolRun run = exportResults({"--since", bad});
        EXPECT_EQ(run.exitCode, 1) << bad;
        EXPECT_NE(run.err.find("YYYY-MM-DD"), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << bad;
    }
}

// The rules every statement must keep, whatever it says.
void ExpectValidStatement(const QJsonObject& statement)
{
    // Statement ids must be name-based SHA-1 UUIDs (version 5, DCE variant). Such ids are derived
    // from a name, so a session can keep its id from one export to the next.
    const QUuid id(statement["id"].toString());
    EXPECT_FALSE(id.isNull());
    EXPECT_EQ(id.version(), QUuid::Sha1);
    EXPECT_EQ(id.variant(), QUuid::DCE);
    EXPECT_EQ(statement["version"].toString(), "1.0.3");
    // The actor is identified only by an account: an absolute home page plus a non-empty name. The
    // mbox and openid identifiers must be absent.
    const QJsonObject actor = statement["actor"].toObject();
    EXPECT_EQ(actor["objectType"].toString(), "Agent");
    const QJsonObject account = actor["account"].toObject();
    EXPECT_TRUE(QUrl(account["homePage"].toString()).isValid());
    EXPECT_FALSE(QUrl(account["homePage"].toString()).isRelative());
    EXPECT_FALSE(account["name"].toString().isEmpty());
    EXPECT_FALSE(actor.contains("mbox") || actor.contains("openid"));
    const QJsonObject verb = statement["verb"].toObject();
    // Verbs come from the ADL verb namespace or are the w3id "abandoned" verb. The en-US display
    // must equal the last segment of the id, e.g. "passed".
    EXPECT_TRUE(verb["id"].toString().startsWith("http://adlnet.gov/expapi/verbs/") ||
                verb["id"].toString() == "https://w3id.org/xapi/adl/verbs/abandoned");
    EXPECT_EQ(verb["display"]["en-US"].toString(), verb["id"].toString().section('/', -1));
    const QJsonObject object = statement["object"].toObject();
    EXPECT_EQ(object["objectType"].toString(), "Activity");
    // Object ids must parse as absolute URLs in strict mode.
    EXPECT_FALSE(QUrl(object["id"].toString(), QUrl::StrictMode).isRelative());
    const QJsonObject result = statement["result"].toObject();
    // Score and duration are optional, since the visit has neither a score nor a result. When a
    // score is present, raw lies within min and max, and scaled is raw over 1000: 846 raw gives
    // 0.846.
    if (result.contains("score")) {
        const QJsonObject score = result["score"].toObject();
        const double raw = score["raw"].toDouble();
        EXPECT_LE(score["min"].toDouble(), raw);
        EXPECT_LE(raw, score["max"].toDouble());
        EXPECT_NEAR(score["scaled"].toDouble(), raw / 1000, 1e-9);
    }
    if (result.contains("duration")) {
        // Durations use ISO 8601 hours, minutes and seconds only, such as PT12M34S.
        EXPECT_TRUE(QRegularExpression("^PT(\\d+H)?(\\d+M)?(\\d+S)?$").match(result["duration"].toString()).hasMatch());
    }
    const QString timestamp = statement["timestamp"].toString();
    // Timestamps run to the second, end in Z or an hour offset, and have no fraction. Qt must also
    // accept them as a real date-time.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(Z|[+-]\\d\\d:\\d\\d)$")
                    .match(timestamp)
                    .hasMatch())
        << timestamp.toStdString();
    EXPECT_TRUE(QDateTime::fromString(timestamp, Qt::ISODate).isValid()) << timestamp.toStdString();
}

TEST_F(ResultsExport, XapiStatementsSayWhatEachSessionWas)
{
    const ToolRun run = exportResults({"--format", "xapi"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray statements = document.array();
    // Four statements: one per saved session, none for Jo's unsaved one.
    ASSERT_EQ(statements.size(), 4);
    for (const auto& statement : statements)
        ExpectValidStatement(statement.toObject());

    // The installation's id, written on the first export, names it wherever it is moved.
    const QString id = QSettings(QString::fromStdString((demo / "install.ini").string()), QSettings::IniFormat)
                           .value("Results/InstallationId")
                           .toString();
    // The installation id must be a UUID; actor home pages and activity ids are all built under
    // it.
    ASSERT_FALSE(QUuid::fromString(id).isNull());
    const QString home = "https://corvala.invalid/installations/" + id + "/";
    struct Expected {
        const char* user;
        const char* name;
        const char* verb;
        QString object;
        std::optional<int> right;
        std::optional<bool> success;
        std::optional<bool> completion;
        const char* duration;
        const char* mode;
        const char* clock;
    };
    // The visit is "experienced", a finished pass "passed", a finished fail "failed" and the
    // bookmark "suspended". Success is absent where no pass or fail was decided. Durations match
    // the CSV seconds: 2700 s is PT45M, 754 s is PT12M34S, 1728 s is PT28M48S.
    const std::vector<Expected> expected = {
        {"ann", "Ann Lee", "experienced", home + "courses/1", {}, {}, {}, "PT45M", "movie-visit", "09:00:00"},
        {"ann", "Ann Lee", "passed", home + "tests/WS100", 11, true, true, "PT12M34S", "closed-book", "12:00:00"},
        {"ann", "Ann Lee", "suspended", home + "tests/WS100", 3, {}, false, "PT1M", "open-book", "18:00:00"},
        {"lee, \"jo\"", "Jo Lee", "failed", home + "tests/WS100", 9, false, true, "PT28M48S", "closed-book",
         "23:45:36"},
    };
    for (int i = 0; i < statements.size(); ++i) {
        SCOPED_TRACE("statement " + std::to_string(i + 1));
        const QJsonObject statement = statements[i].toObject();
        const Expected& want = expected[static_cast<std::size_t>(i)];
        EXPECT_EQ(statement["actor"]["account"]["homePage"].toString(), home);
        EXPECT_EQ(statement["actor"]["account"]["name"].toString(), want.user);
        EXPECT_EQ(statement["actor"]["name"].toString(), want.name);
        EXPECT_EQ(statement["verb"]["id"].toString(), QString("http://adlnet.gov/expapi/verbs/") + want.verb);
        EXPECT_EQ(statement["object"]["id"].toString(), want.object);
        const QJsonObject result = statement["result"].toObject();
        // Presence is compared as well as value, so a score, success or completion that shows up
        // where none is expected also fails.
        EXPECT_EQ(result.contains("score"), want.right.has_value());
        if (want.right) {
            // Raw is compared as text with points, so 11 right must come out as 846.
            EXPECT_EQ(std::to_string(result["score"]["raw"].toInt()), points(*want.right));
        }
        EXPECT_EQ(result.contains("success"), want.success.has_value());
        if (want.success) {
            EXPECT_EQ(result["success"].toBool(), *want.success);
        }
        EXPECT_EQ(result.contains("completion"), want.completion.has_value());
        if (want.completion) {
            EXPECT_EQ(result["completion"].toBool(), *want.completion);
        }
        EXPECT_EQ(result["duration"].toString(), want.duration);
        EXPECT_EQ(statement["context"]["extensions"][home + "extensions/mode"].toString(), want.mode);
        // The timestamp is the session's start. Read back in local time, it must give the scripted
        // clock time and today's date, whatever offset the export wrote.
        const QDateTime start = QDateTime::fromString(statement["timestamp"].toString(), Qt::ISODate);
        EXPECT_EQ(start.toLocalTime().time().toString(Qt::ISODate).toStdString(), want.clock);
        EXPECT_EQ(start.toLocalTime().date(), QDate::currentDate());
    }
    // The test activity carries its title, and the course activity is named as its parent.
    EXPECT_EQ(statements[1]["object"]["definition"]["name"]["en-US"].toString(), "Working with Spreadsheets Test");
    EXPECT_EQ(statements[1]["context"]["contextActivities"]["parent"][0]["id"].toString(), home + "courses/1");

    // The same installation exported again gives the same statement ids, one per session.
    const ToolRun again = exportResults({"--format", "xapi"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const QJsonArray repeated = QJsonDocument::fromJson(QByteArray::fromStdString(again.out)).array();
    std::set<QString> ids;
    for (int i = 0; i < statements.size(); ++i) {
        // A second export gives the same ids in the same order.
        EXPECT_EQ(repeated[i]["id"], statements[i]["id"]);
        ids.insert(statements[i]["id"].toString());
    }
    // The four sessions give four distinct ids.
    EXPECT_EQ(ids.size(), 4u);
}

TEST_F(ResultsExport, UnreadableTablesAreRefusedByName)
{
    struct Case {
        const char* table;
        std::function<void(const fs::path&)> damage;
    };
    // Damages a table by overwriting its file with a single byte.
    const auto truncate = [](const fs::path& file) { std::ofstream(file, std::ios::binary | std::ios::trunc) << "\x03"; };
    // Assign is deleted outright, while Users and TestSess are cut to that byte.
    for (const Case& c : {Case{"Assign", [](const fs::path& file) { fs::remove(file); }},
                          Case{"Users", truncate}, Case{"TestSess", truncate}}) {
        fs::path file;
        // Finds the table's file whatever the case of its name on disk, since the comparison
        // ignores case.
        for (const auto& entry : fs::directory_iterator(demo / "data"))
            if (QString::fromStdString(entry.path().filename().string()).compare(QString(c.table) + ".dbf",
                                                                                    Qt::CaseInsensitive) == 0)
                file = entry.path();
        ASSERT_FALSE(file.empty()) << c.table;
        // The bytes are kept and written back after the case, so each case has exactly one damaged
        // table.
        const std::string kept = corvala::testing::readFile(file);
        c.damage(file);
        const ToolRun run = exportResults({});
        EXPECT_EQ(run.exitCode, 1) << c.table;
        // The error names the table followed by ": ", and standard output stays empty, so no
        // partial export is printed.
        EXPECT_NE(run.err.find(std::string(c.table) + ": "), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << c.table;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << kept;
    }
    // With every table restored, the export succeeds again.
    EXPECT_EQ(exportResults({}).exitCode, 0) << "every table restored";
}


TEST_F(ResultsExport, DamagedSessionsAreRefusedNamingThem)
{
    // Each damage adds to the one before, and is found first.
    struct Case {
        const char* damage;
        std::function<xbase::Status(xbase::Data4&)> change;
        const char* reason;
    };
    // Eight bytes are stored as session 2's ANSWERS memo, which the export must reject as shorter
    // than their own header.
    const std::string shortMemo("\x14\0\0\0\x1c\0\0\0", 8);
    for (const Case& c :
         {Case{"more right than asked", [](xbase::Data4& table) { return table.field("QRIGHT")->assignLong(14); },
               "session 2: 14 right answers of 13 questions"},
          Case{"answers shorter than their header",
               [&](xbase::Data4& table) { return table.field("ANSWERS")->memoAssignN(shortMemo.data(), shortMemo.size()); },
               "session 2: ANSWERS: "}}) {
        // Changes are not undone between cases, so the second case sees both damages at once.
        changeSession(2, c.change);
        const ToolRun run = exportResults({"--format", "xapi"});
        EXPECT_EQ(run.exitCode, 1) << c.damage;
        // The message names the table record and then the session: "TestSess: record 2: session 2:
        // ...".
        EXPECT_NE(run.err.find("TestSess: record 2: " + std::string(c.reason)), std::string::npos) << run.err;
    }
}

// A new installation, where no session was ever stored, has no TestSess table yet: the export is
// the empty document of its format, and the table is not created by reading it.
TEST(ResultsExportOfNewInstallation, WritesNoSessions)
{
    // A fresh demo folder in which nothing has been stored.
    const DemoFolder fresh;
    struct Case {
        const char* format;
        const char* document;
    };
    // CSV gives only the header line, ended by CRLF; xAPI gives an empty JSON array and a newline.
    for (const Case& c : {Case{"csv", "session,user,course,course_title,test,test_title,mode,status,score,percent,"
                                      "passed,duration,date,time\r\n"},
                          Case{"xapi", "[]\n"}}) {
        const ToolRun run =
            RunTool({"results", "export", QString::fromStdString(fresh.path().string()), "--format", c.format});
        EXPECT_EQ(run.exitCode, 0) << c.format << ": " << run.err;
        // Standard error stays empty too: a missing TestSess is not reported as an error.
        EXPECT_TRUE(run.err.empty()) << c.format << ": " << run.err;
        EXPECT_EQ(run.out, c.document) << c.format;
    }
    // Reading must not create the table.
    for (const auto& entry : fs::directory_iterator(fresh / "data"))
        EXPECT_NE(QString::fromStdString(entry.path().filename().string()).toLower(), "testsess.dbf");
}

using ReportCommand = AttemptsTaken;

// Holds what the two poppler tools print for one PDF.
struct PdfFile {
    std::string info;  // pdfinfo's lines
    std::string text;  // pdftotext's text
};

PdfFile ReadPdf(const fs::path& file)
{
    PdfFile pdf;
    // Runs pdfinfo and then pdftotext on the same file, each writing into its own member through
    // the pointer. pdftotext is given "-" so that its text comes on standard output.
    for (auto [program, out] : {std::pair{"pdfinfo", &pdf.info}, std::pair{"pdftotext", &pdf.text}}) {
        QProcess reader;
        QStringList arguments{QString::fromStdString(file.string())};
        if (std::string_view(program) == "pdftotext")
            arguments << "-";
        reader.start(program, arguments);
        // EXPECT rather than ASSERT: a reader that fails or times out marks the test failed, yet
        // whatever it printed is still returned and checked.
        EXPECT_TRUE(reader.waitForFinished(60000)) << program;
        EXPECT_EQ(reader.exitCode(), 0) << program << ": " << reader.readAllStandardError().toStdString();
        *out = reader.readAllStandardOutput().toStdString();
    }
    return pdf;
}

// The value of a line of pdfinfo, such as "Pages" or "Page size".
std::string InfoField(const std::string& info, const std::string& name)
{
    // Finds the first "name:" in the text. The value starts at the first non-space after the colon
    // and runs to the line end: "Pages:          1" gives "1". An absent name gives an empty
    // string.
    const auto at = info.find(name + ":");
    if (at == std::string::npos)
        return {};
    const auto start = info.find_first_not_of(' ', at + name.size() + 1);
    return info.substr(start, info.find('\n', start) - start);
}

std::size_t Occurrences(const std::string& text, const std::string& word)
{
    std::size_t count = 0;
    // Each search restarts one past the last match, so overlapping matches count: "aa" is found
    // twice in "aaa".
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

TEST_F(ReportCommand, CertificateOnlyForAPassedClosedBookTest)
{
    const fs::path out = demo / "certificate.pdf";
    const auto report = [&](const char* user, const char* course) {
        return RunTool({"report", "certificate", QString::fromStdString(demo.path().string()), user, course, "--pdf",
                        QString::fromStdString(out.string())});
    };
    // Ann's closed-book session 2 has 11 right, a pass.
    const ToolRun passed = report("ann", "1");
    ASSERT_EQ(passed.exitCode, 0) << passed.err;
    const PdfFile pdf = ReadPdf(out);
    EXPECT_EQ(InfoField(pdf.info, "Pages"), "1");
    // pdfinfo gives width before height, so 792 × 612 points is letter paper turned landscape.
    EXPECT_EQ(InfoField(pdf.info, "Page size"), "792 x 612 pts (letter)") << "landscape";
    for (const char* text : {"Completion Award", "Ann Lee", "Working with Spreadsheets Test", "Date"})
        EXPECT_NE(pdf.text.find(text), std::string::npos) << text << " in " << pdf.text;
    // The certificate is removed so that the refusals below can show none was written.
    fs::remove(out);

    struct Refused {
        const char* user;
        const char* course;
        const char* reason;
    };
    // Each refusal must exit with 1 and leave no file. The cases: Jo's best is 9 of 13, 69%; Ann
    // has no test assignment for course 2; the user is unknown; the course is unknown.
    for (const Refused& c : {Refused{"lee, \"jo\"", "1", "has not passed the closed-book test of course 1 (best result 69%)"},
                             Refused{"ann", "2", "not assigned the test of course 2"},
                             Refused{"nobody", "1", "no user named 'nobody'"},
                             Refused{"ann", "9", "no course 9"}}) {
        const ToolRun run = report(c.user, c.course);
        EXPECT_EQ(run.exitCode, 1) << c.user << " " << c.course;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(out)) << c.user << " " << c.course;
    }

    // Ten right of thirteen is 77 %, yet a pass on the 1000-point scale, as the exam analysis
    // grades it and offers the certificate.
    changeSession(4, [](xbase::Data4& table) { return table.field("QRIGHT")->assignLong(10); });
    // Session 4's QRIGHT was set to 10, which gives 769 points, so the same request for Jo now
    // succeeds.
    const ToolRun tenRight = report("lee, \"jo\"", "1");
    ASSERT_EQ(tenRight.exitCode, 0) << tenRight.err;
    EXPECT_NE(ReadPdf(out).text.find("Jo Lee"), std::string::npos);
}

TEST_F(ReportCommand, CertificateShowsTheCentresSettingsAndIsRefusedWhatItCannotUse)
{
    const fs::path out = demo / "certificate.pdf";
    const auto report = [&] {
        return RunTool({"report", "certificate", QString::fromStdString(demo.path().string()), "ann", "1", "--pdf",
                        QString::fromStdString(out.string())});
    };
    // Ann passed on the 2nd of March.
    changeSession(2, [](xbase::Data4& table) { return table.field("DATE")->assign("20260302"); });
    // A solid blue square, saved in the installation folder under the name the Logo setting gives.
    QImage logo(120, 120, QImage::Format_RGB32);
    logo.fill(QColor(0, 0, 255));
    ASSERT_TRUE(logo.save(QString::fromStdString((demo / "centre-logo.png").string())));
    // Fills the [Certificate] section of install.ini: issuer lines, presenter, logo, A4 paper, the
    // date of the pass and the score shown.
    IniFile settings((demo / "install.ini").string());
    ASSERT_TRUE(settings.writeStrings("Certificate", {{"Issuer", "Northfield Learning Centre"},
                                                      {"IssuerDetail", "Member of the Coastal Training Association"},
                                                      {"Presenter", "Northfield"},
                                                      {"Logo", "centre-logo.png"},
                                                      {"Paper", "A4"},
                                                      {"Date", "Passed"},
                                                      {"ShowScore", "Yes"}}));
    const ToolRun printed = report();
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    const PdfFile pdf = ReadPdf(out);
    EXPECT_EQ(InfoField(pdf.info, "Pages"), "1");
    // A4 turned landscape: 842 × 595 points.
    EXPECT_EQ(InfoField(pdf.info, "Page size"), "842 x 595 pts (A4)") << "landscape";
    // The score line is expected as ScoreCounts' student points for 11 of 13, out of 1000.
    const std::string score = std::to_string(ScoreCounts(Questions, 11).studentPoints) + " of 1000";
    // The changed pass day is expected in the default locale's short date format, so the expected
    // text follows the locale the test runs under.
    const std::string passedOn = QLocale().toString(QDate(2026, 3, 2), QLocale::ShortFormat).toStdString();
    for (const std::string& text : {std::string("Northfield Learning Centre"), std::string("Member of the Coastal"),
                                    std::string("Northfield proudly presents"), std::string("Ann Lee"), score, passedOn})
        EXPECT_NE(pdf.text.find(text), std::string::npos) << text << " in " << pdf.text;
    // Once an issuer is set, the name that the student log prints in its title must not appear.
    EXPECT_EQ(pdf.text.find("Orvendale"), std::string::npos) << pdf.text;
    // The logo where the seal stood, as a reader renders the page at 96 pixels per inch.
    QProcess render;
    // pdftoppm renders the first page at 96 dpi; with -singlefile it writes page.png with no page
    // number added.
    render.start("pdftoppm", {"-r", "96", "-png", "-singlefile", QString::fromStdString(out.string()),
                              QString::fromStdString((demo / "page").string())});
    ASSERT_TRUE(render.waitForFinished(60000));
    const QImage page(QString::fromStdString((demo / "page.png").string()));
    // The sampled pixel must be almost pure blue, a colour only the logo puts on the page.
    const QColor centre = page.pixelColor(48 + 413 + 33 + 68, 48 + 155 - 22 + 71);
    EXPECT_TRUE(centre.blue() > 235 && centre.red() < 30 && centre.green() < 30) << centre.name().toStdString();
    fs::remove(out);

    // A logo that cannot be read, or a setting that names nothing known, is refused and no
    // certificate written.
    fs::remove(demo / "centre-logo.png");
    // A file with a picture's extension but text inside.
    std::ofstream(demo / "not-a-picture.png") << "a text, not a picture";
    struct Refused {
        const char* key;
        const char* value;
        const char* reason;
    };
    // Each case writes one bad value and expects exit code 1, its reason and no certificate. It
    // then blanks the key, so the next case meets only its own value.
    for (const Refused& c : {Refused{"Logo", "missing-logo.png", "missing-logo.png cannot be read"},
                             Refused{"Logo", "not-a-picture.png", "not-a-picture.png cannot be read"},
                             Refused{"Paper", "B5", "[Certificate] Paper 'B5' is not one of A4, Letter"}}) {
        ASSERT_TRUE(IniFile((demo / "install.ini").string()).writeString("Certificate", c.key, c.value));
        const ToolRun run = report();
        EXPECT_EQ(run.exitCode, 1) << c.value;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(out)) << c.value;
        ASSERT_TRUE(IniFile((demo / "install.ini").string()).writeString("Certificate", c.key, ""));
    }
}

TEST_F(ReportCommand, StudyGuideListsTheMissedQuestionsOfTheLastFinishedAttempt)
{
    struct Case {
        const char* user;
        const char* candidate;
        int right;  // of the last finished attempt; a later bookmarked one does not count
    };
    // Ann's last finished attempt has 11 right, so two questions were missed; Jo's has 9, so four.
    // Ann's later bookmark and Jo's unsaved session are passed over.
    for (const Case& c : {Case{"ann", "Ann Lee", 11}, Case{"lee, \"jo\"", "Jo Lee", 9}}) {
        const fs::path out = demo / "guide.pdf";
        const ToolRun run = RunTool({"report", "study-guide", QString::fromStdString(demo.path().string()), c.user, "1",
                                     "--pdf", QString::fromStdString(out.string())});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const PdfFile pdf = ReadPdf(out);
        // Portrait letter: 612 points wide, 792 high.
        EXPECT_EQ(InfoField(pdf.info, "Page size"), "612 x 792 pts (letter)") << "portrait";
        EXPECT_NE(pdf.text.find("Study Material for:"), std::string::npos) << pdf.text;
        EXPECT_NE(pdf.text.find(c.candidate), std::string::npos) << pdf.text;
        EXPECT_NE(pdf.text.find("Working with Spreadsheets Test"), std::string::npos) << pdf.text;
        // The guide prints one "Question:" and one "Correct Answer:" for each missed question.
        EXPECT_EQ(Occurrences(pdf.text, "Question:"), static_cast<std::size_t>(Questions - c.right)) << c.user;
        EXPECT_EQ(Occurrences(pdf.text, "Correct Answer:"), static_cast<std::size_t>(Questions - c.right)) << c.user;
    }
}

TEST_F(ReportCommand, StudentLogPrintsARowPerTestAssignment)
{
    const fs::path out = demo / "log.pdf";
    const ToolRun run = RunTool({"report", "student-log", QString::fromStdString(demo.path().string()), "--pdf",
                                 QString::fromStdString(out.string())});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const PdfFile pdf = ReadPdf(out);
    EXPECT_EQ(InfoField(pdf.info, "Pages"), "1");
    // Both students appear under their stored user names, with the comma and quotes of Jo's kept.
    for (const std::string text : {"Orvendale Student Log", "UserName", "Best PostTest", "ann", "Ann Lee",
                                   "lee, \"jo\"", "Jo Lee"})
        EXPECT_NE(pdf.text.find(text), std::string::npos) << text << " in " << pdf.text;
    // Each row shows a last and a best result; both of Ann's are 85%, so the figure appears twice.
    EXPECT_EQ(Occurrences(pdf.text, percent(11) + "%"), 2u) << "ann's last and best result: " << pdf.text;
    EXPECT_EQ(Occurrences(pdf.text, percent(9) + "%"), 2u) << "jo's last and best result: " << pdf.text;
    // Two test assignments give the test title twice; Ann's course assignment adds no test title.
    EXPECT_EQ(Occurrences(pdf.text, "Working with Spreadsheets Test"), 2u) << pdf.text;
}

TEST_F(ReportCommand, UnreadableTablesAndBadArgumentsAreRefused)
{
    const fs::path out = demo / "log.pdf";
    const QString folder = QString::fromStdString(demo.path().string());
    const QString pdf = QString::fromStdString(out.string());
    // Usage errors exit with 2: student-log without --pdf, certificate without a user and course,
    // and an unknown report.
    EXPECT_EQ(RunTool({"report", "student-log", folder}).exitCode, 2);
    EXPECT_EQ(RunTool({"report", "certificate", folder, "--pdf", pdf}).exitCode, 2);
    EXPECT_EQ(RunTool({"report", "transcript", folder, "--pdf", pdf}).exitCode, 2);
    // With the assignments table deleted, the report fails with 1 and names the table.
    fs::remove(demo / "data" / "Assign.dbf");
    const ToolRun run = RunTool({"report", "student-log", folder, "--pdf", pdf});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Assign: "), std::string::npos) << run.err;
    // The report neither recreates the missing table nor writes a PDF.
    EXPECT_FALSE(fs::exists(demo / "data" / "Assign.dbf")) << "the report creates no table";
    EXPECT_FALSE(fs::exists(out));

    // A new installation, where no one has registered yet, has no rows to print and no sessions.
    const DemoFolder fresh;
    // On a fresh installation the report succeeds but prints "nothing to print" on standard error.
    // It writes no PDF, and reading creates no TestSess table.
    const ToolRun empty = RunTool({"report", "student-log", QString::fromStdString(fresh.path().string()), "--pdf",
                                   QString::fromStdString((fresh / "log.pdf").string())});
    EXPECT_EQ(empty.exitCode, 0) << empty.err;
    EXPECT_NE(empty.err.find("nothing to print"), std::string::npos) << empty.err;
    EXPECT_FALSE(fs::exists(fresh / "log.pdf"));
    for (const auto& entry : fs::directory_iterator(fresh / "data"))
        EXPECT_NE(QString::fromStdString(entry.path().filename().string()).toLower(), "testsess.dbf");
}

}  // namespace
}  // namespace corvala
