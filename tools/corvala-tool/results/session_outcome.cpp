/*
 * Turns a stored session into what the exports show of it, and writes its parts as text. OutcomeOf
 * finds the score from the counts of questions taken and right, a pass only for a finished
 * closed-book attempt, the start as a second of the day and the length in seconds. The Append
 * helpers only format, each through AppendDigits, which pads a field to its width.
 */
#include "session_outcome.h"

#include "testing/scoring.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace corvala::tool {

namespace {

constexpr std::int64_t SecondsPerDay = 24 * 60 * 60;

// Rounds the fraction of a day to the nearest second and clamps it into 0 to 86399, so a stored
// 1.0 or a value below zero still names a second of the day: 0.5 gives 43200, and 0.999999 rounds
// to 86400 and is clamped to 86399.
std::int64_t SecondOfDay(double fraction)
{
    const auto second = static_cast<std::int64_t>(std::llround(fraction * SecondsPerDay));
    return std::clamp<std::int64_t>(second, 0, SecondsPerDay - 1);
}

// The value in decimal in at least `width` characters, zeros put after the sign to fill them.
void AppendDigits(std::string& out, std::int64_t value, int width)
{
    // Twenty digits and a sign are the most an int64 needs, so 24 characters always hold it.
    char digits[24];
    char* const end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    const bool negative = value < 0;
    if (negative)
        out += '-';
    // The sign counts toward the width: -5 in width 3 gives "-05", the zero put between the sign
    // and the digits.
    if (const auto length = static_cast<int>(end - digits); length < width)
        out.append(static_cast<std::size_t>(width - length), '0');
    out.append(digits + (negative ? 1 : 0), end);
}

}  // namespace

SessionOutcome OutcomeOf(const SessionRecord& session)
{
    SessionOutcome outcome;
    if (session.mode != SessionMode::MovieVisit) {
        // Open-book attempts and unfinished closed-book attempts get a score but no pass.
        const ExamScore score = ScoreCounts(session.taken, session.right);
        outcome.score = SessionOutcome::Score{score.studentPoints, score.percentage};
        if (session.mode == SessionMode::ClosedBook && session.finished)
            outcome.passed = score.passed;
    }
    outcome.startSecond = SecondOfDay(session.timeStart);
    if (session.timeEnd) {
        // The end is a time of day: a session that went on past midnight ends "before" it began.
        std::int64_t seconds = SecondOfDay(*session.timeEnd) - outcome.startSecond;
        // Example: start 0.99 is second 85536 and end 0.01 is second 864; 864 - 85536 = -84672,
        // plus 86400 gives 1728 seconds.
        if (seconds < 0)
            seconds += SecondsPerDay;
        outcome.seconds = seconds;
    }
    return outcome;
}

const char* ModeName(SessionMode mode)
{
    switch (mode) {
    case SessionMode::OpenBook:
        return "open-book";
    case SessionMode::ClosedBook:
        return "closed-book";
    case SessionMode::MovieVisit:
        break;
    }
    return "movie-visit";
}

const char* StatusName(const SessionRecord& session)
{
    if (session.mode == SessionMode::MovieVisit)
        return "visited";
    return session.finished ? "finished" : "bookmarked";
}

void AppendInteger(std::string& out, std::int64_t value)
{
    AppendDigits(out, value, 0);
}

void AppendIsoDate(std::string& out, std::chrono::year_month_day date)
{
    // Example: year 987 is written "0987", and month 3 and day 7 as "03" and "07".
    AppendDigits(out, static_cast<int>(date.year()), 4);
    out += '-';
    AppendDigits(out, static_cast<unsigned>(date.month()), 2);
    out += '-';
    AppendDigits(out, static_cast<unsigned>(date.day()), 2);
}

void AppendClockTime(std::string& out, std::int64_t secondOfDay)
{
    // Example: second 3725 gives "01:02:05".
    AppendDigits(out, secondOfDay / 3600, 2);
    out += ':';
    AppendDigits(out, secondOfDay / 60 % 60, 2);
    out += ':';
    AppendDigits(out, secondOfDay % 60, 2);
}

}  // namespace corvala::tool
