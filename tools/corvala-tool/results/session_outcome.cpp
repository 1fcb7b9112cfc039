#include "session_outcome.h"

#include "testing/scoring.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace corvala::tool {

namespace {

constexpr std::int64_t SecondsPerDay = 24 * 60 * 60;

std::int64_t SecondOfDay(double fraction)
{
    const auto second = static_cast<std::int64_t>(std::llround(fraction * SecondsPerDay));
    return std::clamp<std::int64_t>(second, 0, SecondsPerDay - 1);
}

void AppendDigits(std::string& out, long value, int width)
{
    char digits[16];
    const int written = std::snprintf(digits, sizeof digits, "%0*ld", width, value);
    out.append(digits, static_cast<std::size_t>(written));
}

}  // namespace

SessionOutcome OutcomeOf(const SessionRecord& session)
{
    SessionOutcome outcome;
    if (session.mode != SessionMode::MovieVisit) {
        const ExamScore score = ScoreCounts(session.taken, session.right);
        outcome.score = SessionOutcome::Score{score.studentPoints, score.percentage};
        if (session.mode == SessionMode::ClosedBook && session.finished)
            outcome.passed = score.passed;
    }
    outcome.startSecond = SecondOfDay(session.timeStart);
    if (session.timeEnd) {
        // The end is a time of day: a session that went on past midnight ends "before" it began.
        std::int64_t seconds = SecondOfDay(*session.timeEnd) - outcome.startSecond;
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

void AppendIsoDate(std::string& out, std::chrono::year_month_day date)
{
    AppendDigits(out, static_cast<int>(date.year()), 4);
    out += '-';
    AppendDigits(out, static_cast<long>(static_cast<unsigned>(date.month())), 2);
    out += '-';
    AppendDigits(out, static_cast<long>(static_cast<unsigned>(date.day())), 2);
}

void AppendClockTime(std::string& out, std::int64_t secondOfDay)
{
    AppendDigits(out, static_cast<long>(secondOfDay / 3600), 2);
    out += ':';
    AppendDigits(out, static_cast<long>(secondOfDay / 60 % 60), 2);
    out += ':';
    AppendDigits(out, static_cast<long>(secondOfDay % 60), 2);
}

}  // namespace corvala::tool
