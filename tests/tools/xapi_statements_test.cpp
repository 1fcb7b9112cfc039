// The xAPI statements of sessions made up here, read back as JSON: SHA-1 digests and name-based ids
// agree with Qt's, a statement's id changes exactly when what it says does, each way a session
// ended has its verb and result, texts survive escaping and percent-encoding, an activity whose
// title changed shows the new one, and numbers and times come out as ISO 8601 and JSON write them;
// the installation's base IRI from its settings, its id written there once.
#include "results/session_outcome.h"
#include "results/sha1.h"
#include "results/xapi_identity.h"
#include "results/xapi_statements.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvala::tool {
namespace {

using namespace std::chrono;
using namespace std::string_literals;

// Both the name-based ids and the Qt ids they are checked against use this one namespace, so a
// difference can only come from the hashing or the layout of the id.
const QUuid UrlNamespace(QStringLiteral("{6ba7b811-9dad-11d1-80b4-00c04fd430c8}"));
// The base IRI already holds a percent-encoded space, so the expected ids show whether the
// exporter copies the prefix unchanged rather than encoding it again.
const std::string Iri = "https://lms.example/corvala%20centre/";

// A finished closed-book attempt that every test copies and then changes one field at a time. Its
// times are fractions of a day: start 0.5 is noon and the end adds 3723/86400, so each statement's
// duration is 3723 s, which is the "PT1H2M3S" checked later.
SessionRecord Attempt(std::int32_t id, std::string user, std::string testId, std::string testTitle)
{
    SessionRecord session;
    session.id = id;
    session.user = std::move(user);
    session.courseId = "1";
    session.courseTitle = "Working with Spreadsheets";
    session.testId = std::move(testId);
    session.testTitle = std::move(testTitle);
    session.mode = SessionMode::ClosedBook;
    session.finished = true;
    session.taken = 20;
    session.right = 17;
    session.date = 2025y / March / 4;
    session.timeStart = 0.5;
    session.timeEnd = 0.5 + 3723.0 / 86400;
    return session;
}

// Runs the exporter the way a caller must: begin, one append per session, then end, all into the
// same string. It then parses that string as one JSON array. A parse failure prints the raw
// output, and the array returned is then empty, so later size checks fail too.
QJsonArray Exported(const std::vector<SessionRecord>& sessions, const std::string& iri = Iri)
{
    XapiStatements statements(iri);
    std::string out;
    statements.begin(out);
    for (const SessionRecord& session : sessions)
        statements.append(out, session);
    statements.end(out);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << out;
    return document.array();
}

TEST(Sha1, DigestsAreQtsForEveryLengthAroundTheBlocks)
{
    // Lengths up to three blocks and a half: the padding fits in the last block, fills it or
    // spills into another.
    std::string message;
    // 224 bytes is three and a half 64-byte blocks. The bytes wrap modulo 256, so every byte value
    // occurs and no block repeats another.
    for (int i = 0; i < 224; ++i)
        message += static_cast<char>(i * 37 + 11);
    // One hasher is reused for every length, so any state left behind by one digest would corrupt
    // the next.
    Sha1 sha1;
    for (std::size_t length = 0; length <= message.size(); ++length) {
        const std::string_view part(message.data(), length);
        const Sha1::Digest digest = sha1.digest(part);
        const QByteArray expected =
            QCryptographicHash::hash(QByteArrayView(part.data(), static_cast<qsizetype>(length)), QCryptographicHash::Sha1);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(digest.data()), digest.size()).toHex(), expected.toHex())
            << length;
    }
    // A fixed digest checked apart from Qt, so a fault shared with Qt's hash would still show.
    const Sha1::Digest abc = sha1.digest("abc");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(abc.data()), abc.size()).toHex(),
              "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(NameBasedIds, AreQtsNameBasedUuidsOfTheName)
{
    NameBasedIds ids(UrlNamespace);
    // An empty name, a URL-like name and a 1000-byte name that spans many SHA-1 blocks.
    for (const std::string& name : {""s, "https://lms.example/sessions/7"s, std::string(1000, 'x')}) {
        // newName() must start from an empty name each time; otherwise name() would still hold the
        // earlier names and the check below would fail.
        ids.newName() += name;
        EXPECT_EQ(ids.name(), name);
        std::string out = "before ";
        // append adds the id after what the string already holds and does not replace it.
        ids.append(out);
        const QUuid expected = QUuid::createUuidV5(UrlNamespace, QByteArray::fromStdString(name));
        EXPECT_EQ(out, "before " + expected.toString(QUuid::WithoutBraces).toStdString()) << name.size();
    }
}

// Each copy of the passing attempt differs from it in exactly one respect: finished, test title,
// end time one second later, or session id. All five statements must therefore get different ids.
TEST(XapiStatements, IdsChangeExactlyWhenTheStatementDoes)
{
    const SessionRecord passed = Attempt(2, "ann", "WS100", "Spreadsheets Test");
    SessionRecord bookmarked = passed;
    bookmarked.finished = false;
    SessionRecord renamed = passed;
    renamed.testTitle = "Spreadsheets Test, second edition";
    SessionRecord later = passed;
    later.timeEnd = *later.timeEnd + 1.0 / 86400;
    SessionRecord another = passed;  // the same in every other way
    another.id = 3;
    // Among the five, only the later attempt's duration reaches 3724 s; the rest stay at 3723 s.
    const QJsonArray statements = Exported({passed, bookmarked, renamed, later, another});
    ASSERT_EQ(statements.size(), 5);
    std::set<QString> ids;
    for (const auto& statement : statements)
        ids.insert(statement.toObject()["id"].toString());
    EXPECT_EQ(ids.size(), 5u);

    // Exported again, by itself or among others, or by another exporter: the same id.
    const QString id = statements[0]["id"].toString();
    // Reads the id at a given index, because the passing attempt sits at index 1 when it is
    // exported after another session.
    const auto firstId = [](const QJsonArray& exported, qsizetype i) { return exported[i].toObject()["id"].toString(); };
    EXPECT_EQ(firstId(Exported({passed}), 0), id);
    EXPECT_EQ(firstId(Exported({another, passed}), 1), id);
    // The base IRI is part of what the id is derived from, so another installation gives the same
    // session a different id.
    EXPECT_NE(firstId(Exported({passed}, "https://lms.example/other/"), 0), id);
    // Version 5 ids are the SHA-1 name-based ones that NameBasedIds makes.
    EXPECT_EQ(QUuid::fromString(id).version(), QUuid::Sha1);
    // Statement 4 is the attempt with session id 3. The session number sits under an extension key
    // built from the base IRI.
    EXPECT_EQ(statements[4]["context"]["extensions"][QString::fromStdString(Iri) + "extensions/session"].toInt(), 3);
}

TEST(XapiStatements, SayHowEachSessionEnded)
{
    SessionRecord bookmarked = Attempt(1, "ann", "WS100", "Test");
    bookmarked.finished = false;
    SessionRecord abandoned = Attempt(2, "ann", "WS100", "Test");
    abandoned.abandoned = true;
    SessionRecord failed = Attempt(3, "ann", "WS100", "Test");
    failed.right = 2;
    SessionRecord practice = Attempt(4, "ann", "WS100", "Test");
    practice.mode = SessionMode::OpenBook;
    // A visit has no test, so its test id and title are empty.
    SessionRecord visit = Attempt(5, "ann", "", "");
    visit.mode = SessionMode::MovieVisit;
    SessionRecord openVisit = visit;
    openVisit.id = 6;
    // Without an end time the visit is not Stated. It gives no statement, which is why seven
    // sessions below yield six statements.
    openVisit.timeEnd.reset();
    const QJsonArray statements =
        Exported({bookmarked, abandoned, Attempt(7, "ann", "WS100", "Test"), failed, practice, openVisit, visit});
    // Stated is what decides the skip, so it is checked directly as well as through the array
    // size.
    EXPECT_FALSE(XapiStatements::Stated(openVisit));

    struct Expected {
        const char* verb;
        bool score;
        std::optional<bool> success;
        std::optional<bool> completion;
    };
    // In export order: bookmarked, abandoned, the plain 17-of-20 attempt, the 2-of-20 attempt,
    // open book, and the finished visit. An empty optional means the key must be absent.
    const Expected expected[] = {
        {"http://adlnet.gov/expapi/verbs/suspended", true, {}, false},
        {"https://w3id.org/xapi/adl/verbs/abandoned", false, {}, false},
        {"http://adlnet.gov/expapi/verbs/passed", true, true, true},
        {"http://adlnet.gov/expapi/verbs/failed", true, false, true},
        {"http://adlnet.gov/expapi/verbs/completed", true, {}, true},
        {"http://adlnet.gov/expapi/verbs/experienced", false, {}, {}},
    };
    ASSERT_EQ(statements.size(), static_cast<qsizetype>(std::size(expected)));
    for (qsizetype i = 0; i < statements.size(); ++i) {
        SCOPED_TRACE(i);
        const Expected& want = expected[i];
        EXPECT_EQ(statements[i]["verb"]["id"].toString(), want.verb);
        const QJsonObject result = statements[i]["result"].toObject();
        EXPECT_EQ(result.contains("score"), want.score);
        EXPECT_EQ(result.contains("success"), want.success.has_value());
        // toVariant of a missing key gives an invalid QVariant, so this also checks that success
        // is absent when none is expected.
        EXPECT_EQ(result["success"].toVariant(), want.success ? QVariant(*want.success) : QVariant());
        EXPECT_EQ(result["completion"].toVariant(), want.completion ? QVariant(*want.completion) : QVariant());
        // Every statement, the abandoned one included, carries the same 3723 s duration, even
        // those with no score.
        EXPECT_EQ(result["duration"].toString(), "PT1H2M3S");
    }
}

TEST(XapiStatements, TheActorHasTheStudentsNameWhenOneIsStored)
{
    SessionRecord named = Attempt(1, "ann", "WS100", "Test");
    named.name = "Ann \"Annie\" Lee";
    const QJsonArray statements = Exported({named, Attempt(2, "jo", "WS100", "Test")});
    ASSERT_EQ(statements.size(), 2);
    EXPECT_EQ(statements[0]["actor"]["name"].toString(), "Ann \"Annie\" Lee");
    EXPECT_EQ(statements[0]["actor"]["account"]["name"].toString(), "ann");
    // The second session has no stored name, so the actor must have no name key at all, not even
    // an empty one.
    EXPECT_FALSE(statements[1]["actor"].toObject().contains("name"));
}

TEST(XapiStatements, TextsReadBackAsTheyWere)
{
    // The cases are quotes and backslashes (a trailing one too), control characters with an
    // embedded NUL (kept by the s literal), UTF-8, and a quote between two 300-byte runs. Each
    // text serves as both the user and the test title.
    const std::vector<std::string> texts = {
        "plain",
        "say \"yes\" \\ or no\\",
        "tab\tline\nreturn\rbell\x07 nul\0end"s,
        "Übung für Ärzte – Grüße",
        std::string(300, 'a') + "\"" + std::string(300, 'b'),
    };
    std::vector<SessionRecord> sessions;
    for (std::size_t i = 0; i < texts.size(); ++i)
        sessions.push_back(Attempt(static_cast<std::int32_t>(i + 1), texts[i], "WS100", texts[i]));
    const QJsonArray statements = Exported(sessions);
    ASSERT_EQ(statements.size(), static_cast<qsizetype>(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const QJsonObject statement = statements[static_cast<qsizetype>(i)].toObject();
        const QString text = QString::fromStdString(texts[i]);
        EXPECT_EQ(statement["actor"]["account"]["name"].toString(), text) << i;
        EXPECT_EQ(statement["object"]["definition"]["name"]["en-US"].toString(), text) << i;
    }
}

// All four statements must share one home page, whatever their user, test or mode.
TEST(XapiStatements, NameTheInstallationTheSessionAndItsActivities)
{
    const QString iri = QString::fromStdString(Iri);
    SessionRecord visit = Attempt(9, "ann", "", "");
    visit.mode = SessionMode::MovieVisit;
    visit.courseId = "2 b/ä";
    visit.courseTitle = "";
    const QJsonArray statements = Exported({Attempt(1, "ann", "WS100", "Spreadsheets Test"),
                                            Attempt(2, "jo", "WS 100/ä", "Spreadsheets Test"),
                                            Attempt(3, "jo", "WS100", "Spreadsheets Test, renamed"), visit});
    ASSERT_EQ(statements.size(), 4);
    for (const auto& statement : statements) {
        const QJsonObject actor = statement.toObject()["actor"].toObject();
        EXPECT_EQ(actor["account"]["homePage"].toString(), iri);
    }

    // Test ids are percent-encoded as UTF-8 bytes: the space becomes %20, the slash %2F, and ä its
    // two bytes %C3%A4. The base IRI prefix stays as it is.
    EXPECT_EQ(statements[1]["object"]["id"].toString(), iri + "tests/WS%20100%2F%C3%A4");
    EXPECT_EQ(statements[1]["context"]["contextActivities"]["parent"][0]["id"].toString(), iri + "courses/1");
    EXPECT_EQ(statements[1]["context"]["extensions"][iri + "extensions/mode"].toString(), "closed-book");
    // The same test under a new title.
    EXPECT_EQ(statements[2]["object"]["id"].toString(), iri + "tests/WS100");
    // The activity id stays tests/WS100 as in statement 0, while the name follows this session's
    // title.
    EXPECT_EQ(statements[2]["object"]["definition"]["name"]["en-US"].toString(), "Spreadsheets Test, renamed");
    // A course without a title has no name.
    const QJsonObject course = statements[3]["object"].toObject();
    // A visit's object is its course, encoded the same way as a test id.
    EXPECT_EQ(course["id"].toString(), iri + "courses/2%20b%2F%C3%A4");
    EXPECT_FALSE(course["definition"].toObject().contains("name"));
    EXPECT_EQ(course["definition"]["type"].toString(), "http://adlnet.gov/expapi/activities/course");
    EXPECT_EQ(statements[3]["context"]["extensions"][iri + "extensions/mode"].toString(), "movie-visit");
}

TEST(XapiStatements, DurationsAreIsoWithEveryPartThatIsNotZero)
{
    struct Case {
        std::int64_t seconds;
        const char* duration;
    };
    // Only non-zero parts appear, except that zero is PT0S. Hours never roll into days: 360000 s
    // gives PT100H.
    for (const Case& c : {Case{0, "PT0S"}, Case{59, "PT59S"}, Case{60, "PT1M"}, Case{3600, "PT1H"},
                          Case{3723, "PT1H2M3S"}, Case{7201, "PT2H1S"}, Case{86399, "PT23H59M59S"},
                          Case{360000, "PT100H"}}) {
        // The "[" prefix shows that the duration is appended to existing text.
        std::string out = "[";
        AppendIsoDuration(out, c.seconds);
        EXPECT_EQ(out, std::string("[") + c.duration);
    }
}

TEST(SessionOutcome, DatesTimesAndIntegersHaveTheirDigits)
{
    struct Case {
        std::string text;
        const char* expected;
    };
    const auto date = [](year_month_day day) {
        std::string out;
        AppendIsoDate(out, day);
        return out;
    };
    const auto clock = [](std::int64_t second) {
        std::string out;
        AppendClockTime(out, second);
        return out;
    };
    const auto integer = [](std::int64_t value) {
        std::string out;
        AppendInteger(out, value);
        return out;
    };
    // Years keep at least four characters and any extra digits. For year -5 the minus sign counts
    // among the four, giving "-005". Clock hours may pass 23: 100*3600+61 = 360061 s gives
    // "100:01:01". INT64_MIN checks the one value whose magnitude cannot be held as a positive
    // int64.
    for (const Case& c : {Case{date(2025y / March / 4), "2025-03-04"}, Case{date(year(7) / December / 31), "0007-12-31"},
                          Case{date(year(12345) / January / 1), "12345-01-01"},
                          Case{date(year(-5) / January / 1), "-005-01-01"}, Case{clock(0), "00:00:00"},
                          Case{clock(86399), "23:59:59"}, Case{clock(100 * 3600 + 61), "100:01:01"},
                          Case{integer(0), "0"}, Case{integer(-42), "-42"},
                          Case{integer(INT64_MIN), "-9223372036854775808"}})
        EXPECT_EQ(c.text, c.expected);
}

std::string ReadText(const std::filesystem::path& file)
{
    std::ostringstream text;
    // Binary mode keeps the \r\n line ends that the checks compare byte for byte.
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

TEST(XapiBaseIri, TheInstallationsIdIsWrittenOnceKeepingTheRestOfItsSettings)
{
    const QTemporaryDir folder;
    const std::filesystem::path root = folder.path().toStdString();
    // CRLF lines, a backslash and a comment line, all of which must survive the rewrite unchanged.
    const std::string settings = "[Main]\r\nProgram Name=Tavrex\\Corvala\r\n; kept\r\n";
    std::ofstream(root / "install.ini", std::ios::binary) << settings;

    // With no IRI chosen and none in the settings, the IRI is built from a new installation id:
    // prefix, a 36-character UUID and a final slash.
    const auto first = XapiBaseIri(root, std::nullopt);
    ASSERT_TRUE(first.ok()) << first.status().message();
    const std::string prefix = "https://corvala.invalid/installations/";
    ASSERT_EQ(first->substr(0, prefix.size()), prefix);
    const std::string id = first->substr(prefix.size(), 36);
    EXPECT_FALSE(QUuid::fromString(QString::fromStdString(id)).isNull());
    EXPECT_EQ(*first, prefix + id + "/");
    const std::string written = ReadText(root / "install.ini");
    // The id is only added: the old settings stay as the exact start of the file.
    EXPECT_EQ(written.substr(0, settings.size()), settings);
    // The new section and key are written with the file's own CRLF line ends.
    EXPECT_NE(written.find("[Results]\r\nInstallationId=" + id + "\r\n"), std::string::npos) << written;

    // A second call reads the stored id back, giving the same IRI and leaving the file byte for
    // byte as it was.
    const auto again = XapiBaseIri(root, std::nullopt);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, *first);
    EXPECT_EQ(ReadText(root / "install.ini"), written);
}

TEST(XapiBaseIri, ACentreNamesItOrIsToldWhatIsWrong)
{
    struct Case {
        std::string settings;
        std::optional<std::string> chosen;
        std::string expected;  // the IRI, or a part of the refusal
        bool ok;
    };
    // A chosen IRI gains a trailing slash when it lacks one, wins over the settings, and is used
    // without writing an id. Refusals cover non-http(s) and relative IRIs, a query, a bad IRI in
    // the settings (named with its file) and a malformed InstallationId.
    const Case cases[] = {
        {"", "https://lms.example/centre", "https://lms.example/centre/", true},
        {"[Results]\nXapiBaseIri=http://lms.example/a%20b/\n", std::nullopt, "http://lms.example/a%20b/", true},
        {"[Results]\nXapiBaseIri=https://lms.example/a\n", "https://other.example/", "https://other.example/", true},
        {"", "file:///srv/corvala", "not an absolute http or https IRI", false},
        {"", "centre", "not an absolute http or https IRI", false},
        {"", "https://lms.example/?centre=1", "without a query", false},
        {"[Results]\nXapiBaseIri=urn:corvala:centre\n", std::nullopt, "install.ini: the base IRI 'urn:corvala:centre'", false},
        {"[Results]\nInstallationId=centre-1\n", std::nullopt, "InstallationId 'centre-1' is not a UUID", false},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder, removed when the iteration ends, so no file from one case
        // reaches the next.
        const QTemporaryDir folder;
        const std::filesystem::path root = folder.path().toStdString();
        std::ofstream(root / "install.ini", std::ios::binary) << c.settings;
        const auto iri = XapiBaseIri(root, c.chosen);
        // On a wrong outcome, prints the settings and the chosen IRI, since the cases have no
        // names.
        ASSERT_EQ(iri.ok(), c.ok) << c.settings << c.chosen.value_or("");
        if (c.ok)
            EXPECT_EQ(*iri, c.expected);
        else
            EXPECT_NE(iri.status().message().find(c.expected), std::string::npos) << iri.status().message();
        // Only an installation without a base IRI of its own gets an id.
        EXPECT_EQ(ReadText(root / "install.ini"), c.settings);
    }
}

}  // namespace
}  // namespace corvala::tool
