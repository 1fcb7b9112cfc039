#pragma once

// The installation's record of what its students did: every finished or bookmarked test attempt
// and every visit to a course's movie pages, with who, which course and test, and when.

#include "xbase/status.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace corvala {
class PgDatabase;
}

namespace corvala::tool {

class StudentRecords;

enum class SessionMode { OpenBook, ClosedBook, MovieVisit };

// One session as the installation's store tells it; texts in UTF-8, blanks around them removed.
struct SessionRecord {
    std::int32_t id = 0;
    std::string user;  // the sign-in name
    std::string name;  // the first and last names, as far as they are stored
    std::string courseId;
    std::string courseTitle;
    std::string testId;  // empty for a movie visit
    std::string testTitle;
    SessionMode mode = SessionMode::MovieVisit;
    bool finished = false;  // a test attempt: finished, else bookmarked; a visit: ended
    // A finished attempt that was given up: stored complete before its last question was put to
    // the student (the bookmark question answered no, or the player closed or stopped midway).
    bool abandoned = false;
    std::int32_t taken = 0;
    std::int32_t right = 0;
    std::chrono::year_month_day date{};
    double timeStart = 0;                // local time of day as a fraction of a day
    std::optional<double> timeEnd;       // nothing when not stored yet
};

// What a reading of the history passed over: sessions whose assignment or user is gone, test
// sessions never saved (no answers stored), sessions of an unknown kind.
struct HistorySkipped {
    std::int64_t orphaned = 0;
    std::int64_t unsaved = 0;
    std::int64_t unknownKind = 0;
};

// Reads an installation's sessions without changing anything: the students' part (users,
// assignments, sessions) from the tables Users, Assign and TestSess of the data folder or from the
// database server the seats share, the course catalogue and the tests from the tables Courses and
// gtest. Tables that cannot be read (missing, damaged, lacking a field) and stored answers that
// cannot be read are refused, the failure naming the table or server (and the session) and the
// reason; only TestSess may be missing, in an installation where no session was stored yet, which
// then has none.
class SessionHistory {
public:
    // Everything from the data folder's tables, in the order of TestSess; the students' names
    // only when they are asked for (the server gives them always).
    static xbase::Result<SessionHistory> open(const std::filesystem::path& dataDir, bool withNames = true);
    // The students' part from the server, in session-ID order.
    static xbase::Result<SessionHistory> open(const std::filesystem::path& dataDir,
                                              std::shared_ptr<PgDatabase> server);

    // Calls the visitor with each session begun on or after the day (every one without it);
    // the visitor answers false to stop.
    xbase::Result<HistorySkipped> read(std::optional<std::chrono::year_month_day> since,
                                      const std::function<bool(const SessionRecord&)>& visit) const;

    struct Catalogue;
    SessionHistory(SessionHistory&&) noexcept;
    SessionHistory& operator=(SessionHistory&&) noexcept;
    ~SessionHistory();

private:
    SessionHistory(std::unique_ptr<StudentRecords> students, std::unique_ptr<Catalogue> catalogue);
    // The history of the students' records, with the catalogue of the data folder.
    static xbase::Result<SessionHistory> withCatalogue(const std::filesystem::path& dataDir,
                                                       xbase::Result<std::unique_ptr<StudentRecords>> students);

    std::unique_ptr<StudentRecords> students_;
    std::unique_ptr<Catalogue> catalogue_;
};

// The day of "YYYY-MM-DD" text; nothing for any other text or a day the calendar lacks.
std::optional<std::chrono::year_month_day> ParseIsoDate(std::string_view text);

}  // namespace corvala::tool
