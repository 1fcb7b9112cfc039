/*
 * Keeps one row of the server's corvala.sessions table in memory as the current test session and
 * changes it through parameterized SQL. read loads a row by ID into current_, AddTestSession
 * inserts a row and then reads it, and OpenTestSession only reads. StartTest, EndTest and
 * SetHistory check their values against the session schema and run an UPDATE that names the
 * current ID as $1; on success they patch the kept row rather than read it again, so a session
 * must be added or opened before them. The getters answer from the kept row. The list methods
 * report the IDs of an assignment's sessions through the OnListStart, OnSession and OnListEnd
 * callbacks.
 */
#include "pg_test_sessions.h"

#include "field_fit.h"
#include "pg_text.h"
#include "testing/test_schemas.h"
#include "xbase/xbase.h"

namespace corvala {

int PgTestSessions::GetNextId()
{
    // One past the highest stored ID, and 1 on an empty table because of COALESCE; AddTestSession
    // does not use it, and another seat may insert in between.
    const auto rows = database_->run("SELECT COALESCE(MAX(id), 0) + 1 FROM corvala.sessions");
    // A failed query also answers 1, not an error.
    return rows ? static_cast<int>(rows->integer(0, 0)) : 1;
}

bool PgTestSessions::read(int id)
{
    // started is turned into YYYYMMDD text on the server, the form Row::date keeps.
    const auto rows = database_->run(
        "SELECT id, assignid, typeflag, to_char(started, 'YYYYMMDD'), qtaken, qright, answers, history "
        "FROM corvala.sessions WHERE id = $1",
        {id});
    // A failed query and an unknown ID both return false and leave current_ untouched, so the
    // session read before stays current.
    if (!rows || rows->empty())
        return false;
    const auto number = [&](int column) { return static_cast<int>(rows->integer(0, column)); };
    // Fields follow the SELECT's column order; answers and history are taken as bytes rather than
    // text.
    current_ = Row{number(0), number(1),         number(2),         rows->text(0, 3),
                   number(4), number(5),         rows->bytes(0, 6), rows->bytes(0, 7)};
    return true;
}

xbase::Result<int> PgTestSessions::AddTestSession(int assignmentId)
{
    // The assignment ID is checked against the ASSIGNID field width before anything reaches the
    // server.
    if (xbase::Status fits = CheckFits(TestSessionSchema(), "ASSIGNID", std::to_string(assignmentId)); !fits)
        return fits;
    const auto added = database_->insertOnce("corvala.sessions", "assignid", {assignmentId});
    if (!added)
        return added.status();
    const int id = static_cast<int>(*added);
    // The new session is current even when reading it back fails: for example, with ID 42 the kept
    // row becomes {42, assignmentId, 0, "", 0, 0, "", ""}.
    if (!read(id))
        current_ = Row{id, assignmentId, 0, {}, 0, 0, {}, {}};
    return id;
}

bool PgTestSessions::OpenTestSession(int id)
{
    return read(id);
}

xbase::Status PgTestSessions::update(std::string_view sql, std::initializer_list<PgParam> params,
                                     const std::function<void(Row&)>& stored)
{
    // Without a current session there is no ID to send as $1.
    if (!current_)
        return xbase::Status(xbase::r4eof, "no test session is current");
    const int id = current_->id;
    const auto updated = database_->run(sql, params);
    if (!updated)
        return updated.status();
    // RETURNING id yields no row when no row matched, as when the session was deleted elsewhere;
    // the kept row then stays unchanged.
    if (updated->empty())
        return xbase::Status(xbase::r4eof, "the test session " + std::to_string(id) + " is gone");
    // The kept row is patched only after the server took the change, so it never shows values the
    // server lacks.
    stored(*current_);
    return {};
}

xbase::Status PgTestSessions::StartTest(int typeFlag, int questionCount)
{
    // Both values are checked before the update, so a value too wide for its field fails with
    // nothing written.
    if (xbase::Status fits = CheckAllFit(TestSessionSchema(), {{"TYPEFLAG", std::to_string(typeFlag)},
                                                                {"QTAKEN", std::to_string(questionCount)}});
        !fits)
        return fits;
    // today is taken once, so the server's started date and the kept date agree; ServerDate turns
    // 20261214 into 2026-12-14.
    const std::string today = xbase::date4today();
    return update("UPDATE corvala.sessions SET typeflag = $2, started = $3, timestart = $4, qtaken = $5 "
                  "WHERE id = $1 RETURNING id",
                  {GetId(), typeFlag, ServerDate(today), TimeOfDay(), questionCount}, [&](Row& row) {
                      row.typeFlag = typeFlag;
                      row.date = today;
                      row.taken = questionCount;
                  });
}

xbase::Status PgTestSessions::EndTest(int rightCount, std::string_view answers, std::string_view history)
{
    if (xbase::Status fits = CheckFits(TestSessionSchema(), "QRIGHT", std::to_string(rightCount)); !fits)
        return fits;
    // The end time is the time of this call; answers and history are sent as bytes.
    return update("UPDATE corvala.sessions SET timeend = $2, qright = $3, answers = $4, history = $5 "
                  "WHERE id = $1 RETURNING id",
                  {GetId(), TimeOfDay(), rightCount, PgParam::bytes(answers), PgParam::bytes(history)},
                  [&](Row& row) {
                      row.right = rightCount;
                      row.answers = answers;
                      row.history = history;
                  });
}

xbase::Status PgTestSessions::SetHistory(std::string_view history)
{
    return update("UPDATE corvala.sessions SET history = $2 WHERE id = $1 RETURNING id",
                  {GetId(), PgParam::bytes(history)}, [&](Row& row) { row.history = history; });
}

// Each getter answers 0 when no session is current.
int PgTestSessions::GetId() { return current(&Row::id); }
int PgTestSessions::GetAssignId() { return current(&Row::assignId); }
int PgTestSessions::GetTestType() { return current(&Row::typeFlag); }
int PgTestSessions::GetRight() { return current(&Row::right); }
int PgTestSessions::GetTaken() { return current(&Row::taken); }

std::chrono::year_month_day PgTestSessions::GetDate()
{
    // With no current session, SessionDate is given empty text.
    return SessionDate(current_ ? current_->date : std::string());
}

xbase::Result<std::string> PgTestSessions::GetAnswers()
{
    if (!current_)
        return xbase::Status(xbase::r4eof, "no test session is current");
    return CheckedAnswers(current_->id, current_->answers);
}

xbase::Result<std::string> PgTestSessions::GetHistory()
{
    if (!current_)
        return xbase::Status(xbase::r4eof, "no test session is current");
    return current_->history;
}

void PgTestSessions::listSessions(int assignmentId, const std::function<bool(const std::string& date)>& wanted)
{
    // OnListStart and OnListEnd are called even when the query fails, so a listener always sees
    // both.
    if (OnListStart)
        OnListStart();
    const auto rows = database_->run(
        "SELECT id, to_char(started, 'YYYYMMDD') FROM corvala.sessions WHERE assignid = $1 ORDER BY id", {assignmentId});
    // A failed query lists nothing; IDs come in ascending order, and only those whose date passes
    // wanted.
    if (rows)
        for (int row = 0; row < rows->size(); ++row)
            if (wanted(rows->text(row, 1)) && OnSession)
                OnSession(static_cast<int>(rows->integer(row, 0)));
    if (OnListEnd)
        OnListEnd();
}

void PgTestSessions::ListSessions(int assignmentId)
{
    listSessions(assignmentId, [](const std::string&) { return true; });
}

void PgTestSessions::ListSessionsFiltered(int assignmentId, std::chrono::year_month_day after)
{
    listSessions(assignmentId, [&](const std::string& date) {
        // The dates are compared as days and must be strictly later, so a session started on the
        // day after itself is left out.
        return std::chrono::sys_days(SessionDate(date)) > std::chrono::sys_days(after);
    });
}

}  // namespace corvala
