#pragma once

#include "local_offsets.h"
#include "session_history.h"

#include <QUuid>

#include <filesystem>
#include <string>

namespace corvala::tool {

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
    explicit XapiStatements(std::string installationIri);

    void begin(std::string& out) const;
    void append(std::string& out, const SessionRecord& session);
    void end(std::string& out) const;

    // The statement ID of the session.
    QUuid statementId(std::int32_t sessionId) const;

private:
    void appendActivity(std::string& out, const std::string& path, const std::string& id, const std::string& title,
                        const char* type) const;

    std::string iri_;
    bool first_ = true;
    LocalOffsets offsets_;
};

// The installation folder as an IRI (a file URL ending in "/").
std::string InstallationIri(const std::filesystem::path& folder);

// "PT1H2M3S"; "PT0S" for no time.
std::string IsoDuration(std::int64_t seconds);

}  // namespace corvala::tool
