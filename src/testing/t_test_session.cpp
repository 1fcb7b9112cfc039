#include "t_test_session.h"

#include "answers_memo.h"
#include "store/utilities.h"
#include "test_schemas.h"

#include <chrono>
#include <ctime>

namespace corvala {

double LocalTimeOfDay()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto micros = duration_cast<microseconds>(now.time_since_epoch()).count() % 1'000'000;
    const double secondOfDay = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + micros / 1e6;
    return secondOfDay / 86400.0;
}

TTestSession::TTestSession(EngineContext& context, const std::string& dataDirectory)
    : TimeOfDay(LocalTimeOfDay), table_(context, dataDirectory, TestSessionSchema())
{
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
    table_.data().tagSelect(idTag_);
    if (!table_.created())
        table_.data().bottom();
}

int TTestSession::GetNextId()
{
    return table_.usable() ? static_cast<int>(table_.nextId(*idTag_, *id_)) : 1;
}

xbase::Result<int> TTestSession::AddTestSession(int assignmentId)
{
    if (!table_.usable())
        return table_.unusable();
    const int id = GetNextId();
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
    current_ = id;
    return id;
}

bool TTestSession::OpenTestSession(int id)
{
    if (!table_.usable() || !table_.seekNumber(*idTag_, id))
        return false;
    current_ = id;
    return true;
}

xbase::Status TTestSession::seekCurrent()
{
    if (!table_.usable())
        return table_.unusable();
    if (current_ == 0 || !table_.seekNumber(*idTag_, current_))
        return xbase::Status(xbase::r4eof, "no test session is current");
    return xbase::Status();
}

xbase::Status TTestSession::StartTest(int typeFlag, int questionCount)
{
    if (xbase::Status found = seekCurrent(); !found)
        return found;
    const double now = TimeOfDay();
    return table_.change({[&] { return typeFlag_->assignLong(typeFlag); },
                          [&] { return date_->assign(xbase::date4today()); },
                          [&] { return timeStart_->assignDouble(now); },
                          [&] { return taken_->assignLong(questionCount); }});
}

xbase::Status TTestSession::EndTest(int rightCount, std::string_view answers, std::string_view history)
{
    if (xbase::Status found = seekCurrent(); !found)
        return found;
    const double now = TimeOfDay();
    return table_.change({[&] { return timeEnd_->assignDouble(now); },
                          [&] { return right_->assignLong(rightCount); },
                          [&] { return answers_->memoAssignN(answers.data(), answers.size()); },
                          [&] { return history_->memoAssignN(history.data(), history.size()); }});
}

xbase::Status TTestSession::SetHistory(std::string_view history)
{
    if (xbase::Status found = seekCurrent(); !found)
        return found;
    return table_.change({[&] { return history_->memoAssignN(history.data(), history.size()); }});
}

int TTestSession::currentNumber(xbase::Field4* field)
{
    return seekCurrent() ? field->getInt() : 0;
}

int TTestSession::GetId()
{
    return currentNumber(id_);
}

int TTestSession::GetAssignId()
{
    return currentNumber(assignId_);
}

int TTestSession::GetTestType()
{
    return currentNumber(typeFlag_);
}

int TTestSession::GetRight()
{
    return currentNumber(right_);
}

int TTestSession::GetTaken()
{
    return currentNumber(taken_);
}

std::chrono::year_month_day TTestSession::GetDate()
{
    using namespace std::chrono;
    std::string stored = seekCurrent() ? TrimBlanks(date_->str()) : std::string();
    if (stored.empty())
        stored = "19900101";
    return DbfDateToDate(stored);
}

xbase::Result<std::string> TTestSession::GetAnswers()
{
    if (xbase::Status found = seekCurrent(); !found)
        return found;
    auto bytes = answers_->memoBytes();
    if (!bytes || bytes->empty())
        return bytes;
    if (const auto read = ReadAnswers(*bytes); !read)
        return xbase::Status(read.status().code(),
                             "session " + std::to_string(current_) + ": " + read.status().message());
    return bytes;
}

xbase::Result<std::string> TTestSession::GetHistory()
{
    if (xbase::Status found = seekCurrent(); !found)
        return found;
    return history_->memoBytes();
}

void TTestSession::listSessions(int assignmentId, const std::function<bool()>& wanted)
{
    if (OnListStart)
        OnListStart();
    if (table_.usable()) {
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

void TTestSession::ListSessions(int assignmentId)
{
    listSessions(assignmentId, [] { return true; });
}

void TTestSession::ListSessionsFiltered(int assignmentId, std::chrono::year_month_day after)
{
    listSessions(assignmentId, [&] {
        std::string stored = TrimBlanks(date_->str());
        if (stored.empty())
            stored = "19900101";
        return std::chrono::sys_days(DbfDateToDate(stored)) > std::chrono::sys_days(after);
    });
}

}  // namespace corvala
