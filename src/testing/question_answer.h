#pragma once

#include "answers_memo.h"
#include "t_testing.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvala {

// One question of a running test with the student's response and its flags.
struct QuestionAnswer {
    std::int32_t Num = 0;  // NUM of the question
    std::int32_t Id = 0;
    std::string TestId;  // the test's PRODID as stored, blank-padded to 10 characters
    bool Presented = false;
    bool Answered = false;
    bool Marked = false;
    bool Correct = false;
    std::int32_t Response = 0;
    std::int32_t NumAnswer = 0;
    std::int32_t CorrectAnswer = 0;
    std::int32_t QuestionType = 0;
    std::string Title;
    std::string QuestionText;
    std::string Graphic;
};

// The response that counts as right for a question of the type with that ANSWER text: true/false
// 0 for "TRUE" and 1 otherwise, single and multiple choice the decimal number (a bit mask for
// multiple choice), simulation and other types 0. A choice question whose ANSWER is no number
// is refused.
xbase::Result<std::int32_t> CorrectResponse(int questionType, std::string_view answer);

// The positions 1..count in order, or shuffled by a generator seeded with the seed: each
// position exactly once, the same order for the same seed.
std::vector<int> QuestionOrder(int count, std::optional<std::uint32_t> shuffleSeed = std::nullopt);

// The runner's question list of the open test: one unanswered entry per question 1..NumTestQ,
// in the order given. A missing question or a choice question without a numeric answer is
// refused, naming the question.
xbase::Result<std::vector<QuestionAnswer>> BuildQuestionList(TTesting& bank, const std::vector<int>& order);

// The ANSWERS bytes of the list: finished, or bookmarked at the 0-based position.
xbase::Result<std::string> SaveAnswers(const std::vector<QuestionAnswer>& list, bool complete, int position);
// How many entries are answered correctly.
int RightCount(const std::vector<QuestionAnswer>& list);

// An attempt read back for resumption.
struct ResumedAttempt {
    std::vector<QuestionAnswer> Questions;
    bool Complete = false;
    int Position = -1;
};

// The list stored in ANSWERS bytes, each question completed from the open test's bank as it is
// now. Damaged bytes, or a stored question the bank no longer has, are refused.
xbase::Result<ResumedAttempt> ResumeAnswers(TTesting& bank, std::string_view answers);

}  // namespace corvala
