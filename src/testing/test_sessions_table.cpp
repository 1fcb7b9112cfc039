/*
 * Stores test sessions in the TestSess table, one record per session. The constructor caches field
 * and tag pointers once. Every accessor first re-seeks the record of current_, the session set by
 * AddTestSession or OpenTestSession, so reads and writes land on it even after a listing has moved
 * the table. StartTest writes the type, date, start time and question count. EndTest later writes
 * the end time, right count, answers and history, each through StoreTable::change.
 */
#include "test_sessions_table.h"

#include "store/utilities.h"
#include "test_schemas.h"


namespace corvala {

TestSessionsTable::TestSessionsTable(EngineContext& context, const std::string& dataDirectory)
    : table_(context, dataDirectory, TestSessionSchema())
{
    // An unusable table leaves every pointer null; each public method checks usable() before
    // touching them.
    if (!table_.usable())
        return;
    id_ = &table_.field("ID");
    assignId_ = &table_.field("ASSIGNID");
    typeFlag_ = &table_.field("TYPEFLAG");
    date_ = &table_.field("DATE");
    timeStart_ = &table_.field("TIMESTART");
    timeEnd_ = &table_.field("TIMEEND");
    taken_ = &table_.field("QTAKEN");
    right_ = &table_.field("QRIGHT");
    answers_ = &table_.field("ANSWERS");
    history_ = &table_.field("HISTORY");
    idTag_ = &table_.tag("ID");
    assignIdTag_ = &table_.tag("ASSIGNID");
    // ID order is what nextId and the session seeks rely on.
    table_.data().tagSelect(idTag_);
    if (!table_.created())
        table_.data().bottom();
}

int TestSessionsTable::GetNextId()
{
    // Without a usable table the next ID reads 1.
    return table_.usable() ? static_cast<int>(table_.nextId(*idTag_, *id_)) : 1;
}

xbase::Result<int> TestSessionsTable::AddTestSession(int assignmentId)
{
    if (!table_.usable())
        return table_.unusable();
    const int id = GetNextId();
    // Both numbers are checked against their fields before a record is appended, so a refused
    // value leaves no blank record behind.
    xbase::FirstFailure fits;
    fits += id_->check(std::to_string(id));
    fits += assignId_->check(std::to_string(assignmentId));
    if (!fits.status())
        return fits.status();
    if (xbase::Status appended = table_.data().appendBlank(); !appended)
        return appended;
    xbase::Status stored = table_.change({[&] { return id_->assignLong(id); },
                                          [&] { return assignId_->assignLong(assignmentId); }});
    if (!stored)
        return stored;
    // The new session becomes current only once both fields are stored; any earlier failure leaves
    // current_ as it was.
    current_ = id;
    return id;
}

bool TestSessionsTable::OpenTestSession(int id)
{
    // A failed seek leaves the previous session current.
    if (!table_.usable() || !table_.seekNumber(*idTag_, id))
        return false;
    current_ = id;
    return true;
}

xbase::Status TestSessionsTable::seekCurrent()
{
    if (!table_.usable())
        return table_.unusable();
    // current_ is 0 before any session is added or opened.
    if (current_ == 0 || !table_.seekNumber(*idTag_, current_))
        return xbase::Status(xbase::r4eof, "no test session is current");
    return xbase::Status();
}

xbase::Status TestSessionsTable::StartTest(int typeFlag, int questionCount)
{
    if (xbase::Status found = seekCurrent(); !found)
        return found;
    // The time of day is read once, before the change, and stored as a fraction of a day.
    const double now = TimeOfDay();
    return table_.change({[&] { return typeFlag_->assignLong(typeFlag); },
                          [&] { return date_->assign(xbase::date4today()); },
                          [&] { return timeStart_->assignDouble(now); },
                          [&] { return taken_->assignLong(questionCount); }});
}

xbase::Status TestSessionsTable::EndTest(int rightCount, std::string_view answers, std::string_view history)
{
    if (xbase::Status found = seekCurrent(); !found)
        return found;
    const double now = TimeOfDay();
    return table_.change({[&] { return timeEnd_->assignDouble(now); },
                          [&] { return right_->assignLong(rightCount); },
                          [&] { return answers_->memoAssignN(answers.data(), answers.size()); },
                          [&] { return history_->memoAssignN(history.data(), history.size()); }});
}

xbase::Status TestSessionsTable::SetHistory(std::string_view history)
{
    if (xbase::Status found = seekCurrent(); !found)
        return found;
    return table_.change({[&] { return history_->memoAssignN(history.data(), history.size()); }});
}

int TestSessionsTable::currentNumber(xbase::Field4* field)
{
    // With no current session the getters return 0, which reads the same as a stored 0.
    return seekCurrent() ? field->getInt() : 0;
}

int TestSessionsTable::GetId()
{
    return currentNumber(id_);
}

int TestSessionsTable::GetAssignId()
{
    return currentNumber(assignId_);
}

int TestSessionsTable::GetTestType()
{
    return currentNumber(typeFlag_);
}

int TestSessionsTable::GetRight()
{
    return currentNumber(right_);
}

int TestSessionsTable::GetTaken()
{
    return currentNumber(taken_);
}

std::chrono::year_month_day TestSessionsTable::GetDate()
{
    // With no current session SessionDate receives an empty string.
    return SessionDate(seekCurrent() ? date_->str() : std::string());
}

xbase::Result<std::string> TestSessionsTable::GetAnswers()
{
    if (xbase::Status found = seekCurrent(); !found)
        return found;
    auto bytes = answers_->memoBytes();
    if (!bytes)
        return bytes;
    // The memo is passed with the session's ID to CheckedAnswers before being returned.
    return CheckedAnswers(current_, std::move(*bytes));
}

xbase::Result<std::string> TestSessionsTable::GetHistory()
{
    if (xbase::Status found = seekCurrent(); !found)
        return found;
    return history_->memoBytes();
}

void TestSessionsTable::listSessions(int assignmentId, const std::function<bool()>& wanted)
{
    if (OnListStart)
        OnListStart();
    if (table_.usable()) {
        // The seek result tells walk where to start. The walk continues while ASSIGNID matches,
        // and wanted then filters each record.
        const int positioned = table_.seekNumberResult(*assignIdTag_, assignmentId);
        table_.walk(assignIdTag_, positioned, [&] { return assignId_->getInt() == assignmentId; },
                    [&] {
                        if (wanted() && OnSession)
                            OnSession(id_->getInt());
                    });
    }
    if (OnListEnd)
        OnListEnd();
}

void TestSessionsTable::ListSessions(int assignmentId)
{
    listSessions(assignmentId, [] { return true; });
}

void TestSessionsTable::ListSessionsFiltered(int assignmentId, std::chrono::year_month_day after)
{
    listSessions(assignmentId, [&] {
        // The comparison is strict, so a session dated on the day given is left out.
        return std::chrono::sys_days(SessionDate(date_->str())) > std::chrono::sys_days(after);
    });
}

}  // namespace corvala
