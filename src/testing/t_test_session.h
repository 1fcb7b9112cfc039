#pragma once

#include "xbase/status.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace corvala {

// The local time of day as a fraction of a day.
double LocalTimeOfDay();

// The test sessions: one per test attempt and per visit to a course's movie pages. StartTest and
// EndTest write to the session made current by AddTestSession or OpenTestSession. Kept in the
// "TestSess" table of the data folder (TestSessionsTable) or, for many seats at once, on a
// database server.
class TTestSession {
public:
    TTestSession() : TimeOfDay(LocalTimeOfDay) {}
    TTestSession(const TTestSession&) = delete;
    TTestSession& operator=(const TTestSession&) = delete;
    virtual ~TTestSession() = default;

    // Why the store cannot be used (damaged, unreachable, or not to be created); success when it can.
    virtual const xbase::Status& failure() const = 0;

    // One more than the highest session ID; 1 when there is none.
    virtual int GetNextId() = 0;
    // Adds a session of the assignment and makes it current; the result is its ID.
    virtual xbase::Result<int> AddTestSession(int assignmentId) = 0;
    // True, and the session becomes current, when a session has that ID.
    virtual bool OpenTestSession(int id) = 0;
    // Kind of session (1 open-book, 2 closed-book test, 20 movie-page visit), today's date, the
    // time of day now and the test's question count.
    virtual xbase::Status StartTest(int typeFlag, int questionCount) = 0;
    // The time of day now, the count of right answers and the answers and history bytes, stored
    // with their exact lengths.
    virtual xbase::Status EndTest(int rightCount, std::string_view answers, std::string_view history) = 0;

    // HISTORY of the current session.
    virtual xbase::Status SetHistory(std::string_view history) = 0;

    // Fields of the current session (the one last added or opened); 0 without one.
    virtual int GetId() = 0;
    virtual int GetAssignId() = 0;
    virtual int GetTestType() = 0;
    virtual int GetRight() = 0;
    virtual int GetTaken() = 0;
    // The day the session started; a blank DATE counts as 1 January 1990. Shown in the user's
    // short date format by the screens.
    virtual std::chrono::year_month_day GetDate() = 0;
    // The ANSWERS bytes, checked against the layout their header gives; empty when none are
    // stored (a movie-page visit). Damaged bytes are refused with the reason.
    virtual xbase::Result<std::string> GetAnswers() = 0;
    virtual xbase::Result<std::string> GetHistory() = 0;

    // OnListStart, OnSession with the ID of every session of the assignment in ID order,
    // OnListEnd; the filtered form only reports sessions begun after the date.
    virtual void ListSessions(int assignmentId) = 0;
    virtual void ListSessionsFiltered(int assignmentId, std::chrono::year_month_day after) = 0;
    std::function<void()> OnListStart;
    std::function<void(int sessionId)> OnSession;
    std::function<void()> OnListEnd;

    // The local time of day as a fraction of a day (0.5 is noon); the system clock unless
    // replaced.
    std::function<double()> TimeOfDay;
};

// The stored ANSWERS bytes of the session when their layout is sound; empty bytes stay empty.
// Damaged bytes are refused with the reason, naming the session.
xbase::Result<std::string> CheckedAnswers(int sessionId, std::string bytes);

// The day of a stored DATE (YYYYMMDD); a blank one counts as 1 January 1990.
std::chrono::year_month_day SessionDate(const std::string& stored);

}  // namespace corvala
