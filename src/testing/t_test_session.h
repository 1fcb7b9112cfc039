#pragma once

#include "store/engine_context.h"
#include "store/store_table.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace corvala {

// The session table "TestSess": one record per test attempt and per visit to a course's movie
// pages. StartTest and EndTest write to the session made current by AddTestSession or
// OpenTestSession.
class TTestSession {
public:
    // Opens "TestSess" in the data folder (it ends in a separator), or creates it empty.
    TTestSession(EngineContext& context, const std::string& dataDirectory);
    TTestSession(const TTestSession&) = delete;
    TTestSession& operator=(const TTestSession&) = delete;

    const xbase::Status& failure() const { return table_.failure(); }

    // The highest session ID + 1; 1 for an empty table.
    int GetNextId();
    // Appends a session of the assignment and makes it current; the result is its ID.
    xbase::Result<int> AddTestSession(int assignmentId);
    // True, and the session becomes current, when a session has that ID.
    bool OpenTestSession(int id);
    // Kind of session (1 open-book, 2 closed-book test, 20 movie-page visit), today's date, the
    // time of day now and the test's question count.
    xbase::Status StartTest(int typeFlag, int questionCount);
    // The time of day now, the count of right answers and the answers and history bytes, stored
    // with their exact lengths.
    xbase::Status EndTest(int rightCount, std::string_view answers, std::string_view history);

    // HISTORY of the current session.
    xbase::Status SetHistory(std::string_view history);

    // Fields of the current session (the one last added or opened); 0 without one.
    int GetId();
    int GetAssignId();
    int GetTestType();
    int GetRight();
    int GetTaken();
    // The day the session started; a blank DATE counts as 1 January 1990. Shown in the user's
    // short date format by the screens.
    std::chrono::year_month_day GetDate();
    // The ANSWERS bytes, checked against the layout their header gives; empty when none are
    // stored (a movie-page visit). Damaged bytes are refused with the reason.
    xbase::Result<std::string> GetAnswers();
    xbase::Result<std::string> GetHistory();

    // OnListStart, OnSession with the ID of every session of the assignment in the order of the
    // ASSIGNID tag, OnListEnd; the filtered form only reports sessions begun after the date.
    void ListSessions(int assignmentId);
    void ListSessionsFiltered(int assignmentId, std::chrono::year_month_day after);
    std::function<void()> OnListStart;
    std::function<void(int sessionId)> OnSession;
    std::function<void()> OnListEnd;

    // The local time of day as a fraction of a day (0.5 is noon); the system clock unless
    // replaced.
    std::function<double()> TimeOfDay;

private:
    // Makes the current session's record current again; a failure when there is none.
    xbase::Status seekCurrent();
    int currentNumber(xbase::Field4* field);
    void listSessions(int assignmentId, const std::function<bool()>& wanted);

    StoreTable table_;
    xbase::Field4* id_ = nullptr;
    xbase::Field4* assignId_ = nullptr;
    xbase::Field4* typeFlag_ = nullptr;
    xbase::Field4* date_ = nullptr;
    xbase::Field4* timeStart_ = nullptr;
    xbase::Field4* timeEnd_ = nullptr;
    xbase::Field4* taken_ = nullptr;
    xbase::Field4* right_ = nullptr;
    xbase::Field4* answers_ = nullptr;
    xbase::Field4* history_ = nullptr;
    xbase::Tag4* idTag_ = nullptr;
    xbase::Tag4* assignIdTag_ = nullptr;
    int current_ = 0;  // ID of the current session; 0 while there is none
};

// The local time of day as a fraction of a day.
double LocalTimeOfDay();

}  // namespace corvala
