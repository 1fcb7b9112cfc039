#pragma once

#include "question_answer.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvala {

class TTesting;
class TTestSession;

// The TYPEFLAG of a test attempt's session.
inline constexpr int OpenBookSession = 1;
inline constexpr int ClosedBookSession = 2;

// The time a closed-book test of that many questions allows: two minutes a question, at most
// an hour and a half.
std::chrono::minutes ClosedBookTimeLimit(int questionCount);

// The clock text of the time left, "hh:nn:ss"; nothing left reads "00:00:00".
std::string ClockText(std::chrono::milliseconds remaining);

// The time limit of a closed-book attempt, running from the moment it was started.
class TestClock {
public:
    using Moment = std::chrono::steady_clock::time_point;

    void Start(Moment now, std::chrono::minutes limit);
    void Stop() { running_ = false; }
    bool Running() const { return running_; }
    // The time left at the moment; none when the limit has been passed.
    std::optional<std::chrono::milliseconds> Remaining(Moment now) const;

private:
    Moment start_{};
    std::chrono::minutes limit_{0};
    bool running_ = false;
};

// The attempt a student is taking: the test's questions in the order they are presented, the
// one on screen, and the answers recorded so far.
class TestRun {
public:
    // Starts over with the open test's questions, in number order or shuffled by a generator
    // seeded with the seed; the position goes to the first question. Refused, and the run left
    // empty, when a question cannot be read.
    xbase::Status Build(TTesting& bank, std::optional<std::uint32_t> shuffleSeed);
    // Takes over an attempt read back from its session.
    void Resume(std::vector<QuestionAnswer> questions, int position);
    void Clear();

    bool Empty() const { return questions_.empty(); }
    int Count() const { return static_cast<int>(questions_.size()); }
    int Position() const { return position_; }
    // Clamped to the questions there are.
    void SetPosition(int position);
    bool AtFirst() const { return position_ == 0; }
    bool AtLast() const { return position_ + 1 >= Count(); }

    QuestionAnswer& Current() { return questions_.at(static_cast<std::size_t>(position_)); }
    const QuestionAnswer& Current() const { return questions_.at(static_cast<std::size_t>(position_)); }
    const std::vector<QuestionAnswer>& Questions() const { return questions_; }

    // Moves on to the next question; false, staying on the last, when the last one was left.
    bool Advance();
    // Goes back one question; never before the first.
    void Back();
    // Flips the mark of the current question and answers whether it is marked now.
    bool ToggleMark();

    // Ends the attempt's session with the answers: finished, or kept at the current position.
    // The session must be the current one of the store.
    xbase::Status Save(TTestSession& sessions, bool complete) const;

private:
    std::vector<QuestionAnswer> questions_;
    int position_ = 0;
};

}  // namespace corvala
