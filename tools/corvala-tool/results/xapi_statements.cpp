#include "xapi_statements.h"

#include "dump_text.h"
#include "session_outcome.h"

#include <QUrl>

#include <algorithm>
#include <cstdlib>

namespace corvala::tool {

namespace {

// RFC 4122's namespace of names that are URLs.
const QUuid UrlNamespace(QStringLiteral("{6ba7b811-9dad-11d1-80b4-00c04fd430c8}"));

constexpr const char* AdlVerbs = "http://adlnet.gov/expapi/verbs/";
constexpr const char* AdlActivities = "http://adlnet.gov/expapi/activities/";

const char* VerbOf(const SessionRecord& session, const SessionOutcome& outcome)
{
    if (session.mode == SessionMode::MovieVisit)
        return "experienced";
    if (!session.finished)
        return "attempted";
    if (outcome.passed)
        return *outcome.passed ? "passed" : "failed";
    return "completed";
}

bool Unreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// The text with every byte but the unreserved characters of RFC 3986 percent-encoded.
std::string PercentEncoded(const std::string& text)
{
    // Course and test IDs are mostly plain already.
    if (std::all_of(text.begin(), text.end(), Unreserved))
        return text;
    return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
}

void AppendDigit(std::string& out, int digit)
{
    out += static_cast<char>('0' + digit);
}

void AppendTwoDigits(std::string& out, int value)
{
    AppendDigit(out, value / 10 % 10);
    AppendDigit(out, value % 10);
}

// "1", "0", or "0.857": points of 1000 as a fraction.
void AppendScaled(std::string& out, int points)
{
    if (points <= 0 || points >= 1000) {
        out += points <= 0 ? "0" : "1";
        return;
    }
    out += "0.";
    for (int unit = 100; points > 0; unit /= 10) {
        AppendDigit(out, points / unit);
        points %= unit;
    }
}

// The local start as ISO 8601 with the offset from UTC in force then.
void AppendTimestamp(std::string& out, std::chrono::year_month_day date, std::int64_t secondOfDay, int offset)
{
    AppendIsoDate(out, date);
    out += 'T';
    AppendClockTime(out, secondOfDay);
    if (offset == 0) {
        out += 'Z';
        return;
    }
    const int minutes = std::abs(offset) / 60;
    out += offset < 0 ? '-' : '+';
    AppendTwoDigits(out, minutes / 60);
    out += ':';
    AppendTwoDigits(out, minutes % 60);
}

}  // namespace

XapiStatements::XapiStatements(std::string installationIri) : iri_(std::move(installationIri)) {}

QUuid XapiStatements::statementId(std::int32_t sessionId) const
{
    return QUuid::createUuidV5(UrlNamespace, QByteArray::fromStdString(iri_ + "sessions/" + std::to_string(sessionId)));
}

void XapiStatements::begin(std::string& out) const
{
    out += '[';
}

void XapiStatements::end(std::string& out) const
{
    out += first_ ? "]\n" : "\n]\n";
}

void XapiStatements::appendActivity(std::string& out, const std::string& path, const std::string& id,
                                    const std::string& title, const char* type) const
{
    out += R"({"objectType":"Activity","id":)";
    AppendJsonString(out, iri_ + path + PercentEncoded(id));
    out += R"(,"definition":{)";
    if (!title.empty()) {
        out += R"("name":{"en-US":)";
        AppendJsonString(out, title);
        out += "},";
    }
    out += R"("type":")";
    out += AdlActivities;
    out += type;
    out += "\"}}";
}

void XapiStatements::append(std::string& out, const SessionRecord& session)
{
    const SessionOutcome outcome = OutcomeOf(session);
    out += first_ ? "\n" : ",\n";
    first_ = false;
    out += R"({"id":")";
    out += statementId(session.id).toByteArray(QUuid::WithoutBraces).toStdString();
    out += R"(","version":"1.0.3","actor":{"objectType":"Agent","account":{"homePage":)";
    AppendJsonString(out, iri_);
    out += R"(,"name":)";
    AppendJsonString(out, session.user);
    out += R"(}},"verb":{"id":")";
    const char* verb = VerbOf(session, outcome);
    out += AdlVerbs;
    out += verb;
    out += R"(","display":{"en-US":")";
    out += verb;
    out += R"("}},"object":)";
    const bool visit = session.mode == SessionMode::MovieVisit;
    if (visit)
        appendActivity(out, "courses/", session.courseId, session.courseTitle, "course");
    else
        appendActivity(out, "tests/", session.testId, session.testTitle, "assessment");

    out += R"(,"result":{)";
    bool more = false;
    if (outcome.score) {
        out += R"("score":{"scaled":)";
        AppendScaled(out, outcome.score->points);
        out += R"(,"raw":)";
        out += std::to_string(outcome.score->points);
        out += R"(,"min":0,"max":1000})";
        more = true;
    }
    if (outcome.passed) {
        out += more ? "," : "";
        out += *outcome.passed ? R"("success":true)" : R"("success":false)";
        more = true;
    }
    if (!visit) {
        out += more ? "," : "";
        out += session.finished ? R"("completion":true)" : R"("completion":false)";
        more = true;
    }
    if (outcome.seconds) {
        out += more ? "," : "";
        out += R"("duration":")";
        out += IsoDuration(*outcome.seconds);
        out += '"';
    }
    out += R"(},"context":{)";
    if (!visit && !session.courseId.empty()) {
        out += R"("contextActivities":{"parent":[)";
        appendActivity(out, "courses/", session.courseId, session.courseTitle, "course");
        out += "]},";
    }
    out += R"("extensions":{)";
    AppendJsonString(out, iri_ + "extensions/mode");
    out += ":\"";
    out += ModeName(session.mode);
    out += R"("}},"timestamp":")";
    AppendTimestamp(out, session.date, outcome.startSecond, offsets_.at(session.date, outcome.startSecond));
    out += "\"}";
}

std::string InstallationIri(const std::filesystem::path& folder)
{
    std::string iri = QUrl::fromLocalFile(QString::fromStdString(folder.string())).toString(QUrl::FullyEncoded).toStdString();
    if (iri.empty() || iri.back() != '/')
        iri += '/';
    return iri;
}

std::string IsoDuration(std::int64_t seconds)
{
    std::string text = "PT";
    if (seconds >= 3600)
        text += std::to_string(seconds / 3600) + "H";
    if (seconds % 3600 >= 60)
        text += std::to_string(seconds % 3600 / 60) + "M";
    if (seconds % 60 != 0 || seconds == 0)
        text += std::to_string(seconds % 60) + "S";
    return text;
}

}  // namespace corvala::tool
