#pragma once

#include "local_offsets.h"
#include "session_history.h"
#include "sha1.h"

#include <QUuid>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace corvala::tool {

// Name-based UUIDs (version 5, RFC 4122) of names made of one prefix and a number in decimal.
class NumberedNameIds {
public:
    NumberedNameIds(const QUuid& nameSpace, std::string_view prefix);

    // Appends the UUID of the prefix and the number: lower-case hexadecimal digits, 8-4-4-4-12.
    void append(std::string& out, std::int32_t number);

private:
    std::string hashed_;  // the namespace's 16 bytes and the prefix, then the number
    std::size_t prefixEnd_;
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
    const std::string& json(const std::string& id, const std::string& title);

private:
    struct Written {
        std::string title;
        std::string json;
    };

    std::string idPrefix_;  // {"objectType":"Activity","id":"IRI/path
    std::string typeEnd_;   // "type":"…/activities/TYPE"}}
    std::unordered_map<std::string, Written> written_;
};

// The sessions as xAPI 1.0.3 statements in a JSON array, written as they come.
//
// The actor is the student's account (the installation's IRI and the sign-in name). A bookmarked
// attempt was "attempted"; a finished closed-book attempt "passed" or "failed" (with success and
// completion); a finished open-book attempt, a practice without a pass mark, "completed"; a visit
// to a course's movie pages "experienced" the course. Attempts carry their score on the
// 1000-point scale (raw, min 0, max 1000, scaled raw/1000), every session its duration once its
// end is stored, and the statement's timestamp is its local start with the UTC offset of that day.
// Statement ids are name-based UUIDs (version 5) of the installation's IRI and the session ID, so
// exporting the same installation again gives the same ids.
class XapiStatements {
public:
    // `installationIri` names the installation, ending in "/"; activities and accounts lie below it.
    explicit XapiStatements(const std::string& installationIri);

    void begin(std::string& out) const;
    void append(std::string& out, const SessionRecord& session);
    void end(std::string& out) const;

private:
    // The text between the statement's id and the actor's name, which names the installation.
    std::string actorAccount_;
    // By session mode: the context's extension that tells the mode, up to the timestamp.
    std::array<std::string, 3> modeExtensions_;
    NumberedNameIds statementIds_;
    XapiActivities courses_;
    XapiActivities tests_;
    bool first_ = true;
    LocalOffsets offsets_;
};

// The installation folder as an IRI (a file URL ending in "/").
std::string InstallationIri(const std::filesystem::path& folder);

// Appends "PT1H2M3S"; "PT0S" for no time.
void AppendIsoDuration(std::string& out, std::int64_t seconds);

}  // namespace corvala::tool
