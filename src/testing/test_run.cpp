/*
 * Computes a closed-book attempt's time limit and its clock text, counts that limit down on a
 * steady clock, and holds a TestRun: the attempt's questions with their answers in the order
 * shown, plus the on-screen position. Build fills the run from the open TTesting bank. Advance,
 * Back and SetPosition move within it. Save hands the answers to a TTestSession, whose current
 * session must be the attempt's.
 */
#include "test_run.h"

#include "t_test_session.h"
#include "t_testing.h"

#include <algorithm>
#include <utility>
#include <cstdio>

namespace corvala {

namespace {

constexpr int MinutesPerQuestion = 2;
constexpr std::chrono::minutes LongestTest{90};

}  // namespace

std::chrono::minutes ClosedBookTimeLimit(int questionCount)
{
    // Negative counts are taken as zero. For example, 30 questions give 60 minutes, while 50 would
    // give 100 and are capped at 90.
    return std::min(std::chrono::minutes(MinutesPerQuestion * std::max(questionCount, 0)), LongestTest);
}

std::string ClockText(std::chrono::milliseconds remaining)
{
    using namespace std::chrono;
    // Time already past shows as 00:00:00, and parts of a second are dropped; e.g. 3,725,900 ms
    // gives 3725 s, read as "01:02:05".
    const auto total = duration_cast<seconds>(std::max(remaining, milliseconds::zero())).count();
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(total / 3600),
                  static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
    return text;
}

void TestClock::Start(Moment now, std::chrono::minutes limit)
{
    start_ = now;
    limit_ = limit;
    running_ = true;
}

std::optional<std::chrono::milliseconds> TestClock::Remaining(Moment now) const
{
    // running_ is not consulted, so the answer depends only on start_ and limit_. At exactly the
    // limit the result is zero, not none.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - start_);
    if (elapsed > limit_)
        return std::nullopt;
    return std::chrono::milliseconds(limit_) - elapsed;
}

xbase::Status TestRun::Build(TTesting& bank, std::optional<std::uint32_t> shuffleSeed)
{
    Clear();
    // The bank announces every question it passes on the way; none of them is to be shown.
    auto announce = std::exchange(bank.OnQuestion, nullptr);
    auto list = BuildQuestionList(bank, QuestionOrder(bank.OpenInfo().NumTestQ, shuffleSeed));
    bank.OnQuestion = std::move(announce);
    if (!list)
        return list.status();
    questions_ = std::move(*list);
    return {};
}

void TestRun::Resume(std::vector<QuestionAnswer> questions, int position)
{
    questions_ = std::move(questions);
    SetPosition(position);
}

void TestRun::Clear()
{
    questions_.clear();
    position_ = 0;
}

void TestRun::SetPosition(int position)
{
    // The upper bound never drops below 0, so an empty run sits at 0; with 5 questions, asking for
    // 9 gives 4 and asking for -2 gives 0.
    position_ = std::clamp(position, 0, std::max(Count() - 1, 0));
}

bool TestRun::Advance()
{
    if (AtLast())
        return false;
    ++position_;
    return true;
}

void TestRun::Back()
{
    SetPosition(position_ - 1);
}

bool TestRun::ToggleMark()
{
    // Current goes through at(), so calling this on an empty run throws instead of flipping
    // anything.
    QuestionAnswer& entry = Current();
    entry.Marked = !entry.Marked;
    return entry.Marked;
}

xbase::Status TestRun::Save(TTestSession& sessions, bool complete) const
{
    const auto answers = SaveAnswers(questions_, complete, position_);
    if (!answers)
        return answers.status();
    // The history is passed empty, so the session's stored history is replaced along with the
    // answers.
    return sessions.EndTest(RightCount(questions_), *answers, {});
}

}  // namespace corvala
