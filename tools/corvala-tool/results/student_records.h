#pragma once

// The students' part of an installation's history: the sessions they stored, each with the
// sign-in name and product of its assignment, from the tables of the data folder or from the
// database server the seats share.

#include "xbase/status.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace corvala {
class PgDatabase;
}

namespace corvala::tool {

// A session as its store holds it, before the history judges it. Texts in UTF-8 without
// surrounding blanks; the views stay valid until the pass moves on.
struct StoredSession {
    std::int32_t id = 0;
    std::int32_t typeFlag = 0;
    std::optional<std::chrono::year_month_day> date;  // nothing until the session has begun
    double timeStart = 0;
    std::optional<double> timeEnd;  // nothing when not stored yet
    std::int32_t taken = 0;
    std::int32_t right = 0;
    // The sign-in name of the assignment's user; nothing when the assignment or its user is gone.
    std::optional<std::string_view> user;
    std::string_view fullName;  // the user's first and last names, empty when neither is stored
    std::string_view productId;
};

// One pass over a store's sessions, one session at a time, in the order the store keeps them.
class SessionPass {
public:
    virtual ~SessionPass() = default;

    // Moves to the next session: true, false past the last, or why the store cannot be read.
    virtual xbase::Result<bool> next() = 0;
    virtual const StoredSession& current() const = 0;
    // The current session's stored answers, read only when asked for; empty when none are stored.
    virtual xbase::Result<std::string_view> answers() = 0;
    // The reason as a failure of the current session, naming where the store keeps it.
    virtual xbase::Status failure(const std::string& reason) const = 0;
};

// Where the students' sessions are kept; each pass reads them afresh.
class StudentRecords {
public:
    virtual ~StudentRecords() = default;

    // A pass over the sessions; one that leaves out sessions begun before the day may be given.
    virtual xbase::Result<std::unique_ptr<SessionPass>> sessions(
        std::optional<std::chrono::year_month_day> since) const = 0;
};

// Whether the users' first and last names are read, which only some outputs show.
enum class StudentNames { Read, Skipped };

// The tables Users, Assign and TestSess of the data folder, in TestSess's record order. Users and
// Assign are read whole here; a missing TestSess (no session stored yet) has no sessions.
xbase::Result<std::unique_ptr<StudentRecords>> ReadStudentTables(const std::filesystem::path& dataDir,
                                                                 StudentNames names);

// The sessions on the server in session-ID order, read a page at a time so that no more than a
// page is held however many there are.
std::unique_ptr<StudentRecords> ServerStudentRecords(std::shared_ptr<PgDatabase> server);

}  // namespace corvala::tool
