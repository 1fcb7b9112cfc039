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

// The namespace of the statements' ids, ours alone.
const QUuid StatementNamespace(QStringLiteral("{3d12aaed-40f0-48a5-a4a4-f6865d5a9640}"));

constexpr std::string_view AdlActivities = "http://adlnet.gov/expapi/activities/";

// The verbs as statements write them: ADL's, and the one cmi5 gives a session that ended without
// being finished.
constexpr std::string_view Experienced =
    R"({"id":"http://adlnet.gov/expapi/verbs/experienced","display":{"en-US":"experienced"}})";
constexpr std::string_view Suspended =
    R"({"id":"http://adlnet.gov/expapi/verbs/suspended","display":{"en-US":"suspended"}})";
constexpr std::string_view Passed = R"({"id":"http://adlnet.gov/expapi/verbs/passed","display":{"en-US":"passed"}})";
constexpr std::string_view Failed = R"({"id":"http://adlnet.gov/expapi/verbs/failed","display":{"en-US":"failed"}})";
constexpr std::string_view Completed =
    R"({"id":"http://adlnet.gov/expapi/verbs/completed","display":{"en-US":"completed"}})";
constexpr std::string_view Abandoned =
    R"({"id":"https://w3id.org/xapi/adl/verbs/abandoned","display":{"en-US":"abandoned"}})";

std::string_view VerbOf(const SessionRecord& session, const SessionOutcome& outcome)
{
    if (session.mode == SessionMode::MovieVisit)
        return Experienced;
    if (!session.finished)
        return Suspended;
    if (session.abandoned)
        return Abandoned;
    if (outcome.passed)
        return *outcome.passed ? Passed : Failed;
    return Completed;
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

NameBasedIds::NameBasedIds(const QUuid& nameSpace) : hashed_(nameSpace.toRfc4122().toStdString()) {}

std::string& NameBasedIds::newName()
{
    hashed_.resize(16);
    return hashed_;
}

std::string_view NameBasedIds::name() const
{
    return std::string_view(hashed_).substr(16);
}

void NameBasedIds::append(std::string& out)
{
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

XapiStatements::XapiStatements(const std::string& baseIri)
    : actorStart_(R"("version":"1.0.3","actor":{"objectType":"Agent",)"),
      accountStart_(R"("account":{"homePage":")" + JsonStringContent(baseIri) + R"(","name":)"),
      statementIds_(StatementNamespace),
      courses_(baseIri, "courses/", "course"),
      tests_(baseIri, "tests/", "assessment")
{
    const std::string modeKey = JsonStringContent(baseIri + "extensions/mode");
    const std::string sessionKey = JsonStringContent(baseIri + "extensions/session");
    for (const SessionMode mode : {SessionMode::OpenBook, SessionMode::ClosedBook, SessionMode::MovieVisit})
        modeExtensions_[static_cast<std::size_t>(mode)] =
            R"("extensions":{")" + modeKey + R"(":")" + ModeName(mode) + R"(",")" + sessionKey + R"(":)";
}

bool XapiStatements::Stated(const SessionRecord& session)
{
    return session.mode != SessionMode::MovieVisit || session.timeEnd.has_value();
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
    if (!Stated(session))
        return;
    out += first_ ? "\n" : ",\n";
    first_ = false;
    appendStatement(out, session);
}

void XapiStatements::appendStatement(std::string& out, const SessionRecord& session)
{
    writeContent(session);
    out += R"({"id":")";
    const std::size_t idAt = out.size();
    statementIds_.append(out);
    std::copy_n(out.begin() + static_cast<std::ptrdiff_t>(idAt), sizeof lastId_, lastId_);
    out += "\",";
    out += statementIds_.name();
}

void XapiStatements::writeContent(const SessionRecord& session)
{
    const SessionOutcome outcome = OutcomeOf(session);
    std::string& out = statementIds_.newName();
    out += actorStart_;
    if (!session.name.empty()) {
        out += R"("name":)";
        AppendJsonString(out, session.name);
        out += ',';
    }
    out += accountStart_;
    AppendJsonString(out, session.user);
    out += R"(}},"verb":)";
    out += VerbOf(session, outcome);
    out += R"(,"object":)";
    const bool visit = session.mode == SessionMode::MovieVisit;
    out += visit ? courses_.json(session.courseId, session.courseTitle) : tests_.json(session.testId, session.testTitle);

    out += R"(,"result":{)";
    bool more = false;
    // An attempt given up midway has no score of its own to report.
    const bool graded = !visit && !session.abandoned;
    if (graded && outcome.score) {
        out += R"("score":{"scaled":)";
        AppendScaled(out, outcome.score->points);
        out += R"(,"raw":)";
        AppendInteger(out, outcome.score->points);
        out += R"(,"min":0,"max":1000})";
        more = true;
    }
    if (graded && outcome.passed) {
        if (more)
            out += ',';
        out += *outcome.passed ? R"("success":true)" : R"("success":false)";
        more = true;
    }
    if (!visit) {
        if (more)
            out += ',';
        out += graded && session.finished ? R"("completion":true)" : R"("completion":false)";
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
    AppendInteger(out, session.id);
    out += R"(}},"timestamp":")";
    AppendTimestamp(out, session.date, outcome.startSecond, offsets_.at(session.date, outcome.startSecond));
    out += "\"}";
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
