#pragma once

#include "session_history.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace corvala::tool {

// A session graded and timed as the exports show it.
struct SessionOutcome {
    // A test attempt's score: right of the questions on the 1000-point scale, and as a percentage.
    struct Score {
        int points = 0;
        int percent = 0;
    };
    std::optional<Score> score;          // test attempts only
    std::optional<bool> passed;          // finished closed-book attempts only
    std::optional<std::int64_t> seconds;  // nothing while no end is stored
    // Seconds after midnight at the start.
    std::int64_t startSecond = 0;
};

SessionOutcome OutcomeOf(const SessionRecord& session);

// "open-book", "closed-book" or "movie-visit".
const char* ModeName(SessionMode mode);
// "finished" or "bookmarked" for a test attempt, "visited" for a visit to the movie pages.
const char* StatusName(const SessionRecord& session);

// Appends the integer in decimal.
void AppendInteger(std::string& out, std::int64_t value);

// Appends "YYYY-MM-DD" and "HH:MM:SS".
void AppendIsoDate(std::string& out, std::chrono::year_month_day date);
void AppendClockTime(std::string& out, std::int64_t secondOfDay);

}  // namespace corvala::tool
