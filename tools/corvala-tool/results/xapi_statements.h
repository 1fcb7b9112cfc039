#pragma once

#include "local_offsets.h"
#include "session_history.h"
#include "sha1.h"

#include <QUuid>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace corvala::tool {

// A piece of JSON that many statements share, with its SHA-1 digest, which stands for it in the
// names their ids are made from.
struct SharedJson {
    std::string json;
    Sha1::Digest digest{};

    SharedJson() = default;
    SharedJson(std::string text, Sha1& sha1) : json(std::move(text)), digest(sha1.digest(json)) {}
};

// Name-based UUIDs (version 5, RFC 4122) in one namespace, of names written into a buffer that
// begins with the namespace, so that nothing is copied to hash them.
class NameBasedIds {
public:
    explicit NameBasedIds(const QUuid& nameSpace);

    // The buffer holding the namespace alone, for the caller to append the name to.
    std::string& newName();
    // The name appended since newName().
    std::string_view name() const;
    // Appends the UUID of the name: lower-case hexadecimal digits, 8-4-4-4-12.
    void append(std::string& out);

private:
    std::string hashed_;  // the namespace's 16 bytes, then the name
    Sha1 sha1_;
};

// The activities of one kind (courses or tests) as xAPI objects in JSON, each written once and
// kept by its ID for the statements that follow.
class XapiActivities {
public:
    // The activities' ids are `iri` and `path`, then their own ID percent-encoded; `type` is their
    // type among ADL's activity types.
    XapiActivities(const std::string& iri, std::string_view path, std::string_view type);

    // The activity of the ID and title; a title that changed is written anew.
    const SharedJson& json(const std::string& id, const std::string& title);

private:
    struct Written {
        std::string title;
        SharedJson shared;
    };

    std::string idPrefix_;  // {"objectType":"Activity","id":"IRI/path
    std::string typeEnd_;   // "type":"…/activities/TYPE"}}
    std::unordered_map<std::string, Written> written_;
    Sha1 sha1_;
};

// The sessions as xAPI 1.0.3 statements, each on its own or all in a JSON array written as they
// come.
//
// The actor is the student's account (the installation's base IRI and the sign-in name) with the
// student's name. A bookmarked attempt was "suspended"; a finished closed-book attempt "passed"
// or "failed" (with success and completion); a finished open-book attempt, a practice without a
// pass mark, "completed"; an attempt given up before its last question "abandoned", without a
// score or success; a visit to a course's movie pages that has ended "experienced" the course,
// and one still open has no statement yet. Attempts carry their score on the 1000-point scale
// (raw, min 0, max 1000, scaled raw/1000), every statement its duration, and its timestamp is the
// local start with the UTC offset of that day. The context names the session's mode and number.
//
// A statement's id, written last, is a name-based UUID (version 5) of everything else it says, the
// pieces many statements share (the account's home page, the verb, the activities, the context's
// extensions) standing in the name by their SHA-1 digests after a byte that JSON text never holds:
// the same session exported again as it was has the same id, and once anything about it changed
// (a bookmarked attempt finished, a title or the base IRI changed) a new one, so a store never
// sees one id with two contents.
class XapiStatements {
public:
    // `baseIri` names the installation, ending in "/"; activities and accounts lie below it.
    explicit XapiStatements(const std::string& baseIri);

    // Whether the session has a statement: every one but a visit still open.
    static bool Stated(const SessionRecord& session);

    // Appends the session's statement as a JSON object, when it has one (Stated).
    void appendStatement(std::string& out, const SessionRecord& session);
    // The id of the statement appended last.
    std::string_view lastId() const { return std::string_view(lastId_, sizeof lastId_); }

    // The statements as one JSON array: "[", a statement for each session that has one, "]".
    void begin(std::string& out) const;
    void append(std::string& out, const SessionRecord& session);
    void end(std::string& out) const;

private:
    // Writes what the statement says, all but its id, and the name of its id.
    void writeContent(std::string& out, std::string& name, const SessionRecord& session);
    // Appends the shared piece to the statement and its digest to the name, after the text
    // written since the piece before.
    void appendShared(std::string& out, std::string& name, const SharedJson& piece);

    Sha1 sha1_;
    // The account's home page up to the sign-in name.
    SharedJson account_;
    // By verb (the order of the Verb values).
    std::array<SharedJson, 6> verbs_;
    // By session mode: the context's extensions up to the session number.
    std::array<SharedJson, 3> modeExtensions_;
    NameBasedIds statementIds_;
    XapiActivities courses_;
    XapiActivities tests_;
    // Where the statement's text not yet in the name begins.
    std::size_t named_ = 0;
    char lastId_[36] = {};
    bool first_ = true;
    LocalOffsets offsets_;
};

// Appends "PT1H2M3S"; "PT0S" for no time.
void AppendIsoDuration(std::string& out, std::int64_t seconds);

}  // namespace corvala::tool
