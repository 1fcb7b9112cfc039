/*
 * Turns session records into xAPI statement JSON and gives each statement a version 5 UUID
 * computed from its own content. While XapiStatements writes a statement into the output, it also
 * builds a name in the NameBasedIds buffer. Plain text between shared pieces is copied into that
 * name as written. Each SharedJson piece (account prefix, verb, activity, mode extensions) is
 * written out whole but enters the name only as DigestMark plus its SHA-1 digest. XapiActivities
 * caches one piece per course or test ID and rebuilds it when the title changes.
 */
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

// The values index VerbJson and verbs_, so their order must match VerbJson's entries one for one.
enum class Verb : std::size_t { Experienced, Suspended, Passed, Failed, Completed, Abandoned };

// The verbs as statements write them, in the order of Verb: ADL's, and the one cmi5 gives a
// session that ended without being finished.
constexpr std::array<std::string_view, 6> VerbJson = {
    R"({"id":"http://adlnet.gov/expapi/verbs/experienced","display":{"en-US":"experienced"}})",
    R"({"id":"http://adlnet.gov/expapi/verbs/suspended","display":{"en-US":"suspended"}})",
    R"({"id":"http://adlnet.gov/expapi/verbs/passed","display":{"en-US":"passed"}})",
    R"({"id":"http://adlnet.gov/expapi/verbs/failed","display":{"en-US":"failed"}})",
    R"({"id":"http://adlnet.gov/expapi/verbs/completed","display":{"en-US":"completed"}})",
    R"({"id":"https://w3id.org/xapi/adl/verbs/abandoned","display":{"en-US":"abandoned"}})",
};

// The order of the tests settles overlaps: a visit is "experienced" whatever its flags, and
// finished is checked before abandoned, so an unfinished session marked abandoned is still
// "suspended". A finished attempt with no pass result is "completed".
Verb VerbOf(const SessionRecord& session, const SessionOutcome& outcome)
{
    if (session.mode == SessionMode::MovieVisit)
        return Verb::Experienced;
    if (!session.finished)
        return Verb::Suspended;
    if (session.abandoned)
        return Verb::Abandoned;
    if (outcome.passed)
        return *outcome.passed ? Verb::Passed : Verb::Failed;
    return Verb::Completed;
}

// Marks a digest in an id's name: a control character, which JSON writes only escaped.
constexpr char DigestMark = '\x01';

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
    // The bytes are read as UTF-8 and encoded back as UTF-8, so "A B" becomes "A%20B" and each
    // byte of a non-ASCII character becomes %XX.
    const QByteArray encoded = QUrl::toPercentEncoding(QString::fromStdString(text));
    out.append(encoded.constData(), static_cast<std::size_t>(encoded.size()));
}

// The text as the inside of a JSON string, without the quotes around it.
std::string JsonStringContent(std::string_view text)
{
    std::string json;
    AppendJsonString(json, text);
    // AppendJsonString writes the quotes as well; dropping the first and last character keeps the
    // escaped text, so it can be spliced into a longer JSON string such as an IRI followed by a
    // path.
    return json.substr(1, json.size() - 2);
}

void AppendDigit(std::string& out, int digit)
{
    out += static_cast<char>('0' + digit);
}

void AppendTwoDigits(std::string& out, int value)
{
    // value / 10 % 10 always gives two characters: 7 gives "07", 123 gives "23".
    AppendDigit(out, value / 10 % 10);
    AppendDigit(out, value % 10);
}

// "1", "0", or "0.857": points of 1000 as a fraction.
void AppendScaled(std::string& out, int points)
{
    // Points of 0 or less are "0" and 1000 or more are "1", keeping scaled within 0 to 1.
    if (points <= 0 || points >= 1000) {
        out += points <= 0 ? '0' : '1';
        return;
    }
    out += "0.";
    // Digits run from tenths down and stop once the remainder is zero, so trailing zeros vanish:
    // 857 gives "0.857", 500 gives "0.5", and 50 gives "0.05" (0 tenths, then 5 hundredths).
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
    // The offset is in seconds: 19800 gives 330 minutes, written "+05:30", and -12600 gives
    // "-03:30"; seconds short of a minute are dropped.
    const int minutes = std::abs(offset) / 60;
    out += offset < 0 ? '-' : '+';
    AppendTwoDigits(out, minutes / 60);
    out += ':';
    AppendTwoDigits(out, minutes % 60);
}

}  // namespace

// hashed_ starts as the namespace's 16 raw bytes in RFC 4122 order, and each name is appended
// after them.
NameBasedIds::NameBasedIds(const QUuid& nameSpace) : hashed_(nameSpace.toRfc4122().toStdString()) {}

std::string& NameBasedIds::newName()
{
    // Cutting back to the 16 namespace bytes drops the previous name, so one buffer serves every
    // statement.
    hashed_.resize(16);
    return hashed_;
}

std::string_view NameBasedIds::name() const
{
    return std::string_view(hashed_).substr(16);
}

void NameBasedIds::append(std::string& out)
{
    // The digest covers the namespace and the name together, as a version 5 UUID requires.
    const Sha1::Digest hash = sha1_.digest(hashed_);

    // The hash's first 16 bytes, with the version (5) and the variant (RFC 4122) set in them.
    std::array<unsigned char, 16> uuid{};
    std::copy_n(hash.begin(), uuid.size(), uuid.begin());
    // The high nibble of byte 6 becomes 5 (the version) and the top two bits of byte 8 become 10
    // (the RFC 4122 variant); every other bit comes from the hash.
    uuid[6] = static_cast<unsigned char>((uuid[6] & 0x0F) | 0x50);
    uuid[8] = static_cast<unsigned char>((uuid[8] & 0x3F) | 0x80);

    constexpr char HexDigits[] = "0123456789abcdef";
    char text[36];
    char* at = text;
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        // Dashes go before bytes 4, 6, 8 and 10, giving groups of 8, 4, 4, 4 and 12 digits; 32
        // digits and 4 dashes fill the 36 characters with no terminator.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *at++ = '-';
        *at++ = HexDigits[uuid[i] >> 4];
        *at++ = HexDigits[uuid[i] & 0x0F];
    }
    out.append(text, sizeof text);
}

// Only the IRI is JSON-escaped here; the path and type are written as given.
XapiActivities::XapiActivities(const std::string& iri, std::string_view path, std::string_view type)
    : idPrefix_(R"({"objectType":"Activity","id":")" + JsonStringContent(iri) + std::string(path)),
      typeEnd_(R"("type":")" + std::string(AdlActivities) + std::string(type) + "\"}}")
{
}

const SharedJson& XapiActivities::json(const std::string& id, const std::string& title)
{
    // An ID seen for the first time gets an empty entry, and its empty json marks it as not yet
    // written.
    Written& activity = written_[id];
    if (!activity.shared.json.empty() && activity.title == title)
        return activity.shared;
    activity.title = title;
    std::string out = idPrefix_;
    AppendPercentEncoded(out, id);
    out += R"(","definition":{)";
    if (!title.empty()) {
        out += R"("name":{"en-US":)";
        AppendJsonString(out, title);
        out += "},";
    }
    out += typeEnd_;
    // The digest is computed afresh, so statements that name this activity after a title change
    // get different ids.
    activity.shared = SharedJson(std::move(out), sha1_);
    return activity.shared;
}

XapiStatements::XapiStatements(const std::string& baseIri)
    : account_(R"("account":{"homePage":")" + JsonStringContent(baseIri) + R"(","name":)", sha1_),
      statementIds_(StatementNamespace),
      courses_(baseIri, "courses/", "course"),
      tests_(baseIri, "tests/", "assessment")
{
    for (std::size_t verb = 0; verb < VerbJson.size(); ++verb)
        verbs_[verb] = SharedJson(std::string(VerbJson[verb]), sha1_);
    const std::string modeKey = JsonStringContent(baseIri + "extensions/mode");
    const std::string sessionKey = JsonStringContent(baseIri + "extensions/session");
    // Each piece is stored at the mode's numeric value, which is the index writeContent reads it
    // back by; the piece ends just before the session number.
    for (const SessionMode mode : {SessionMode::OpenBook, SessionMode::ClosedBook, SessionMode::MovieVisit})
        modeExtensions_[static_cast<std::size_t>(mode)] = SharedJson(
            R"("extensions":{")" + modeKey + R"(":")" + ModeName(mode) + R"(",")" + sessionKey + R"(":)", sha1_);
}

bool XapiStatements::Stated(const SessionRecord& session)
{
    // Only a movie visit without an end time is left out.
    return session.mode != SessionMode::MovieVisit || session.timeEnd.has_value();
}

void XapiStatements::begin(std::string& out) const
{
    out += '[';
}

void XapiStatements::end(std::string& out) const
{
    // With no statement written the array is "[]"; otherwise the last statement is followed by a
    // line break before "]".
    out += first_ ? "]\n" : "\n]\n";
}

void XapiStatements::append(std::string& out, const SessionRecord& session)
{
    if (!Stated(session))
        return;
    // first_ is never set back, so one object writes a single array; every statement after the
    // first is preceded by a comma.
    out += first_ ? "\n" : ",\n";
    first_ = false;
    appendStatement(out, session);
}

void XapiStatements::appendStatement(std::string& out, const SessionRecord& session)
{
    std::string& name = statementIds_.newName();
    // named_ starts at this statement's first byte, so earlier statements and the separator in out
    // stay out of the name.
    named_ = out.size();
    writeContent(out, name, session);
    // The text after the last shared piece (session number and timestamp) completes the name
    // before the id is hashed from it.
    name.append(out, named_);
    out += R"(,"id":")";
    const std::size_t idAt = out.size();
    statementIds_.append(out);
    // The 36 id characters are copied back from out so that lastId() can return them.
    std::copy_n(out.begin() + static_cast<std::ptrdiff_t>(idAt), sizeof lastId_, lastId_);
    out += "\"}";
}

void XapiStatements::appendShared(std::string& out, std::string& name, const SharedJson& piece)
{
    // Plain text since the previous piece goes into the name as written; the piece itself enters
    // only as the mark followed by its digest, and named_ then moves past its text.
    name.append(out, named_);
    name += DigestMark;
    name.append(reinterpret_cast<const char*>(piece.digest.data()), piece.digest.size());
    out += piece.json;
    named_ = out.size();
}

void XapiStatements::writeContent(std::string& out, std::string& name, const SessionRecord& session)
{
    const SessionOutcome outcome = OutcomeOf(session);
    out += R"({"version":"1.0.3","actor":{"objectType":"Agent",)";
    if (!session.name.empty()) {
        out += R"("name":)";
        AppendJsonString(out, session.name);
        out += ',';
    }
    // The account piece ends with "name":, so the sign-in name after it enters the name as plain
    // text.
    appendShared(out, name, account_);
    AppendJsonString(out, session.user);
    out += R"(}},"verb":)";
    appendShared(out, name, verbs_[static_cast<std::size_t>(VerbOf(session, outcome))]);
    out += R"(,"object":)";
    const bool visit = session.mode == SessionMode::MovieVisit;
    // A visit's object is the course; an attempt's object is its test, and the course appears in
    // the context instead.
    appendShared(out, name,
                 visit ? courses_.json(session.courseId, session.courseTitle)
                       : tests_.json(session.testId, session.testTitle));

    out += R"(,"result":{)";
    bool more = false;
    // An attempt given up midway has no score of its own to report.
    const bool graded = !visit && !session.abandoned;
    // Score and success appear only for attempts that were not abandoned, and each only when the
    // outcome has it; more tracks whether a comma is needed.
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
        // Completion is true only for a graded attempt that finished. A visit has no completion,
        // so its result is {} when it also has no duration.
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
        appendShared(out, name, courses_.json(session.courseId, session.courseTitle));
        out += "]},";
    }
    // The mode piece ends with the session key, so the number follows directly, as in
    // "session":42.
    appendShared(out, name, modeExtensions_[static_cast<std::size_t>(session.mode)]);
    AppendInteger(out, session.id);
    out += R"(}},"timestamp":")";
    // The offset is looked up for the session's own date and start, so sessions in summer and in
    // winter can get different offsets.
    AppendTimestamp(out, session.date, outcome.startSecond, offsets_.at(session.date, outcome.startSecond));
    out += '"';
}

// 3723 gives "PT1H2M3S", 3600 gives "PT1H", 60 gives "PT1M" and 0 gives "PT0S": each part appears
// only when it is nonzero, and seconds also appear when the total is zero.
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
