#include "xapi_statements.h"

#include "dump_text.h"
#include "session_outcome.h"

#include <QUrl>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <iterator>

namespace corvala::tool {

namespace {

// RFC 4122's namespace of names that are URLs.
const QUuid UrlNamespace(QStringLiteral("{6ba7b811-9dad-11d1-80b4-00c04fd430c8}"));

constexpr std::string_view AdlVerbs = "http://adlnet.gov/expapi/verbs/";
constexpr std::string_view AdlActivities = "http://adlnet.gov/expapi/activities/";

std::string_view VerbOf(const SessionRecord& session, const SessionOutcome& outcome)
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

// The text with every byte but the unreserved characters of RFC 3986 percent-encoded; no
// character of the result needs escaping in JSON.
void AppendPercentEncoded(std::string& out, const std::string& text)
{
    // Course and test IDs are mostly plain already.
    if (std::all_of(text.begin(), text.end(), Unreserved)) {
        out += text;
        return;
    }
    const QByteArray encoded = QUrl::toPercentEncoding(QString::fromStdString(text));
    out.append(encoded.constData(), static_cast<std::size_t>(encoded.size()));
}

// The text as the inside of a JSON string, without the quotes around it.
std::string JsonStringContent(std::string_view text)
{
    std::string json;
    AppendJsonString(json, text);
    return json.substr(1, json.size() - 2);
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
        out += points <= 0 ? '0' : '1';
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

NumberedNameIds::NumberedNameIds(const QUuid& nameSpace, std::string_view prefix)
    : hashed_(nameSpace.toRfc4122().toStdString() + std::string(prefix)), prefixEnd_(hashed_.size())
{
}

void NumberedNameIds::append(std::string& out, std::int32_t number)
{
    char digits[16];
    char* const digitsEnd = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    hashed_.resize(prefixEnd_);
    hashed_.append(digits, digitsEnd);
    const Sha1::Digest hash = sha1_.digest(hashed_);

    // The hash's first 16 bytes, with the version (5) and the variant (RFC 4122) set in them.
    std::array<unsigned char, 16> uuid{};
    std::copy_n(hash.begin(), uuid.size(), uuid.begin());
    uuid[6] = static_cast<unsigned char>((uuid[6] & 0x0F) | 0x50);
    uuid[8] = static_cast<unsigned char>((uuid[8] & 0x3F) | 0x80);

    constexpr char HexDigits[] = "0123456789abcdef";
    char text[36];
    char* at = text;
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *at++ = '-';
        *at++ = HexDigits[uuid[i] >> 4];
        *at++ = HexDigits[uuid[i] & 0x0F];
    }
    out.append(text, sizeof text);
}

XapiActivities::XapiActivities(const std::string& iri, std::string_view path, std::string_view type)
    : idPrefix_(R"({"objectType":"Activity","id":")" + JsonStringContent(iri) + std::string(path)),
      typeEnd_(R"("type":")" + std::string(AdlActivities) + std::string(type) + "\"}}")
{
}

const std::string& XapiActivities::json(const std::string& id, const std::string& title)
{
    Written& activity = written_[id];
    if (!activity.json.empty() && activity.title == title)
        return activity.json;
    activity.title = title;
    std::string& out = activity.json;
    out = idPrefix_;
    AppendPercentEncoded(out, id);
    out += R"(","definition":{)";
    if (!title.empty()) {
        out += R"("name":{"en-US":)";
        AppendJsonString(out, title);
        out += "},";
    }
    out += typeEnd_;
    return out;
}

XapiStatements::XapiStatements(const std::string& installationIri)
    : actorAccount_(R"(","version":"1.0.3","actor":{"objectType":"Agent","account":{"homePage":")" +
                    JsonStringContent(installationIri) + R"(","name":)"),
      statementIds_(UrlNamespace, installationIri + "sessions/"),
      courses_(installationIri, "courses/", "course"),
      tests_(installationIri, "tests/", "assessment")
{
    const std::string modeKey = JsonStringContent(installationIri + "extensions/mode");
    for (const SessionMode mode : {SessionMode::OpenBook, SessionMode::ClosedBook, SessionMode::MovieVisit})
        modeExtensions_[static_cast<std::size_t>(mode)] =
            R"("extensions":{")" + modeKey + R"(":")" + ModeName(mode) + R"("}},"timestamp":")";
}

void XapiStatements::begin(std::string& out) const
{
    out += '[';
}

void XapiStatements::end(std::string& out) const
{
    out += first_ ? "]\n" : "\n]\n";
}

void XapiStatements::append(std::string& out, const SessionRecord& session)
{
    const SessionOutcome outcome = OutcomeOf(session);
    out += first_ ? "\n{\"id\":\"" : ",\n{\"id\":\"";
    first_ = false;
    statementIds_.append(out, session.id);
    out += actorAccount_;
    AppendJsonString(out, session.user);
    out += R"(}},"verb":{"id":")";
    const std::string_view verb = VerbOf(session, outcome);
    out += AdlVerbs;
    out += verb;
    out += R"(","display":{"en-US":")";
    out += verb;
    out += R"("}},"object":)";
    const bool visit = session.mode == SessionMode::MovieVisit;
    out += visit ? courses_.json(session.courseId, session.courseTitle) : tests_.json(session.testId, session.testTitle);

    out += R"(,"result":{)";
    bool more = false;
    if (outcome.score) {
        out += R"("score":{"scaled":)";
        AppendScaled(out, outcome.score->points);
        out += R"(,"raw":)";
        AppendInteger(out, outcome.score->points);
        out += R"(,"min":0,"max":1000})";
        more = true;
    }
    if (outcome.passed) {
        if (more)
            out += ',';
        out += *outcome.passed ? R"("success":true)" : R"("success":false)";
        more = true;
    }
    if (!visit) {
        if (more)
            out += ',';
        out += session.finished ? R"("completion":true)" : R"("completion":false)";
        more = true;
    }
    if (outcome.seconds) {
        if (more)
            out += ',';
        out += R"("duration":")";
        AppendIsoDuration(out, *outcome.seconds);
        out += '"';
    }
    out += R"(},"context":{)";
    if (!visit && !session.courseId.empty()) {
        out += R"("contextActivities":{"parent":[)";
        out += courses_.json(session.courseId, session.courseTitle);
        out += "]},";
    }
    out += modeExtensions_[static_cast<std::size_t>(session.mode)];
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

void AppendIsoDuration(std::string& out, std::int64_t seconds)
{
    out += "PT";
    if (seconds >= 3600) {
        AppendInteger(out, seconds / 3600);
        out += 'H';
    }
    if (seconds % 3600 >= 60) {
        AppendInteger(out, seconds % 3600 / 60);
        out += 'M';
    }
    if (seconds % 60 != 0 || seconds == 0) {
        AppendInteger(out, seconds % 60);
        out += 'S';
    }
}

}  // namespace corvala::tool
