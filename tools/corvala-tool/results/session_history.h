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

namespace corvala::tool {

enum class SessionMode { OpenBook, ClosedBook, MovieVisit };

// One session as the installation's tables tell it; texts in UTF-8, blanks around them removed.
struct SessionRecord {
    std::int32_t id = 0;
    std::string user;  // the sign-in name
    std::string courseId;
    std::string courseTitle;
    std::string testId;  // empty for a movie visit
    std::string testTitle;
    SessionMode mode = SessionMode::MovieVisit;
    bool finished = false;  // a test attempt: finished, else bookmarked; a visit: ended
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

// Reads the sessions of the data folder's tables TestSess, Assign, Users, Courses and gtest in
// the order of TestSess, without changing anything. Tables that cannot be read (missing,
// damaged, lacking a field) and stored answers that cannot be read are refused, the failure
// naming the table (and the session) and the reason; only TestSess may be missing, in an
// installation where no session was stored yet, which then has none.
class SessionHistory {
public:
    static xbase::Result<SessionHistory> open(const std::filesystem::path& dataDir);

    // Calls the visitor with each session begun on or after the day (every one without it);
    // the visitor answers false to stop.
    xbase::Result<HistorySkipped> read(std::optional<std::chrono::year_month_day> since,
                                      const std::function<bool(const SessionRecord&)>& visit) const;

    struct Catalogue;
    SessionHistory(SessionHistory&&) noexcept;
    SessionHistory& operator=(SessionHistory&&) noexcept;
    ~SessionHistory();

private:
    SessionHistory(std::filesystem::path dataDir, std::unique_ptr<Catalogue> catalogue);

    std::filesystem::path dataDir_;
    std::unique_ptr<Catalogue> catalogue_;
};

// The day of "YYYY-MM-DD" text; nothing for any other text or a day the calendar lacks.
std::optional<std::chrono::year_month_day> ParseIsoDate(std::string_view text);

}  // namespace corvala::tool
