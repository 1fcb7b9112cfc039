// The xAPI statements of sessions made up here, read back as JSON: SHA-1 digests and statement ids
// agree with Qt's, texts survive escaping and percent-encoding, an activity whose title changed
// shows the new one, and numbers and times come out as ISO 8601 and JSON write them.
#include "results/session_outcome.h"
#include "results/sha1.h"
#include "results/xapi_statements.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace corvala::tool {
namespace {

using namespace std::chrono;
using namespace std::string_literals;

const QUuid UrlNamespace(QStringLiteral("{6ba7b811-9dad-11d1-80b4-00c04fd430c8}"));
const std::string Iri = "file:///srv/corvala%20centre/";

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

QJsonArray Exported(const std::vector<SessionRecord>& sessions)
{
    XapiStatements statements(Iri);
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
    for (int i = 0; i < 224; ++i)
        message += static_cast<char>(i * 37 + 11);
    Sha1 sha1;
    for (std::size_t length = 0; length <= message.size(); ++length) {
        const std::string_view part(message.data(), length);
        const Sha1::Digest digest = sha1.digest(part);
        const QByteArray expected =
            QCryptographicHash::hash(QByteArrayView(part.data(), static_cast<qsizetype>(length)), QCryptographicHash::Sha1);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(digest.data()), digest.size()).toHex(), expected.toHex())
            << length;
    }
    const Sha1::Digest abc = sha1.digest("abc");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(abc.data()), abc.size()).toHex(),
              "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(NumberedNameIds, AreTheNameBasedUuidsOfThePrefixAndTheNumber)
{
    for (const std::string& prefix : {""s, "file:///srv/corvala/sessions/"s, std::string(100, 'x')}) {
        NumberedNameIds ids(UrlNamespace, prefix);
        for (const std::int32_t number : {0, 7, -3, 1234567, INT_MAX, INT_MIN}) {
            std::string out = "before ";
            ids.append(out, number);
            const QUuid expected =
                QUuid::createUuidV5(UrlNamespace, QByteArray::fromStdString(prefix + std::to_string(number)));
            EXPECT_EQ(out, "before " + expected.toString(QUuid::WithoutBraces).toStdString())
                << prefix.size() << " " << number;
        }
    }
}

TEST(XapiStatements, TextsReadBackAsTheyWere)
{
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

    EXPECT_EQ(statements[1]["id"].toString(),
              QUuid::createUuidV5(UrlNamespace, QByteArray::fromStdString(Iri + "sessions/2")).toString(QUuid::WithoutBraces));
    EXPECT_EQ(statements[1]["object"]["id"].toString(), iri + "tests/WS%20100%2F%C3%A4");
    EXPECT_EQ(statements[1]["context"]["contextActivities"]["parent"][0]["id"].toString(), iri + "courses/1");
    EXPECT_EQ(statements[1]["context"]["extensions"][iri + "extensions/mode"].toString(), "closed-book");
    // The same test under a new title.
    EXPECT_EQ(statements[2]["object"]["id"].toString(), iri + "tests/WS100");
    EXPECT_EQ(statements[2]["object"]["definition"]["name"]["en-US"].toString(), "Spreadsheets Test, renamed");
    // A course without a title has no name.
    const QJsonObject course = statements[3]["object"].toObject();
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
    for (const Case& c : {Case{0, "PT0S"}, Case{59, "PT59S"}, Case{60, "PT1M"}, Case{3600, "PT1H"},
                          Case{3723, "PT1H2M3S"}, Case{7201, "PT2H1S"}, Case{86399, "PT23H59M59S"},
                          Case{360000, "PT100H"}}) {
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
    for (const Case& c : {Case{date(2025y / March / 4), "2025-03-04"}, Case{date(year(7) / December / 31), "0007-12-31"},
                          Case{date(year(12345) / January / 1), "12345-01-01"},
                          Case{date(year(-5) / January / 1), "-005-01-01"}, Case{clock(0), "00:00:00"},
                          Case{clock(86399), "23:59:59"}, Case{clock(100 * 3600 + 61), "100:01:01"},
                          Case{integer(0), "0"}, Case{integer(-42), "-42"},
                          Case{integer(INT64_MIN), "-9223372036854775808"}})
        EXPECT_EQ(c.text, c.expected);
}

}  // namespace
}  // namespace corvala::tool
