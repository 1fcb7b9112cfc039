/*
 * Builds, saves and restores an attempt's question list. QuestionOrder gives the numbers to visit.
 * BuildQuestionList moves the bank to each number and copies the question into an entry through
 * currentQuestion. SaveAnswers and ResumeAnswers carry the per-question state through WriteAnswers
 * and ReadAnswers, and RightCount scores the list. Both builders move the bank's current question
 * as they go, and they stop at the first failing question, returning only the error.
 */
#include "question_answer.h"

#include "store/utilities.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <random>

namespace corvala {

xbase::Result<std::int32_t> CorrectResponse(int questionType, std::string_view answer)
{
    // After TrimBlanks, anything other than exactly "TRUE" gives 1, so "true" counts as False.
    const std::string text = TrimBlanks(answer);
    switch (questionType) {
    case TrueFalseQuestion:
        return text == "TRUE" ? 0 : 1;
    case SingleChoiceQuestion:
    case MultipleChoiceQuestion: {
        std::int32_t value = 0;
        // The whole trimmed text must be a non-negative decimal. "5" gives 5, while "5a", "-1" and
        // an empty answer are refused.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
            return xbase::Status(xbase::e4data, "the answer \"" + text + "\" of a choice question is not a number");
        return value;
    }
    default:
        // Other types, simulations among them, get 0 as their correct response.
        return 0;
    }
}

std::vector<int> QuestionOrder(int count, std::optional<std::uint32_t> shuffleSeed)
{
    // A negative count gives an empty order; otherwise the order is 1..count.
    std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 1);
    if (!shuffleSeed)
        return order;
    // Fisher-Yates on the standard's fully specified engine, so that a seed gives the same
    // order with every standard library.
    std::mt19937 engine(*shuffleSeed);
    // For each last from the size down to 2, a pick in 0..last-1 is swapped into place last-1.
    // With a count of 0 or 1 the order comes back unchanged.
    for (std::size_t last = order.size(); last > 1; --last) {
        const std::size_t pick = engine() % last;
        std::swap(order[last - 1], order[pick]);
    }
    return order;
}

namespace {

// The entry of the current question, without a response.
xbase::Result<QuestionAnswer> currentQuestion(const TTesting& bank)
{
    const TestQuestionInfo& question = bank.QuestionInfo();
    const auto correct = CorrectResponse(question.Type, question.Answer);
    // A choice answer that is not a number fails the whole entry, with the question number put
    // before the message.
    if (!correct)
        return xbase::Status(correct.status().code(),
                             "question " + std::to_string(question.Num) + ": " + correct.status().message());
    QuestionAnswer entry;
    entry.Num = question.Num;
    entry.Id = question.Id;
    entry.TestId = bank.OpenInfo().ProdId;
    entry.NumAnswer = question.NumAnswer;
    entry.CorrectAnswer = *correct;
    entry.QuestionType = question.Type;
    entry.Title = question.Title;
    entry.QuestionText = question.Question;
    entry.Graphic = question.Graphic;
    return entry;
}

}  // namespace

xbase::Result<std::vector<QuestionAnswer>> BuildQuestionList(TTesting& bank, const std::vector<int>& order)
{
    std::vector<QuestionAnswer> list;
    list.reserve(order.size());
    for (const int number : order) {
        // Any nonzero result is treated as the number being absent, and the list built so far is
        // dropped.
        if (bank.GoToTestQuestion(number) != 0)
            return xbase::Status(xbase::r4eof, "the test has no question " + std::to_string(number));
        auto entry = currentQuestion(bank);
        if (!entry)
            return entry.status();
        list.push_back(std::move(*entry));
    }
    return list;
}

xbase::Result<std::string> SaveAnswers(const std::vector<QuestionAnswer>& list, bool complete, int position)
{
    // A complete attempt stores position -1, whatever position was passed.
    StoredAttempt attempt{complete, complete ? -1 : position, {}};
    attempt.Answers.reserve(list.size());
    for (const QuestionAnswer& entry : list)
        attempt.Answers.push_back(
            {entry.Id, entry.TestId, entry.Correct, entry.Presented, entry.Answered, entry.Marked, entry.Response});
    return WriteAnswers(attempt);
}

int RightCount(const std::vector<QuestionAnswer>& list)
{
    // A withdrawn answer leaves its Correct flag behind; only an answer given counts.
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const QuestionAnswer& entry) {
        return entry.Answered && entry.Correct;
    }));
}

xbase::Result<ResumedAttempt> ResumeAnswers(TTesting& bank, std::string_view answers)
{
    const auto stored = ReadAnswers(answers);
    if (!stored)
        return stored.status();
    ResumedAttempt resumed{{}, stored->Complete, stored->Position};
    resumed.Questions.reserve(stored->Answers.size());
    for (const StoredAnswer& answer : stored->Answers) {
        // Questions are found again by their stored ID in the saved order, so the resumed list
        // does not depend on the bank's numbering.
        if (bank.GoToTestQuestionId(answer.Id) != 0)
            return xbase::Status(xbase::r4eof, "the test no longer has the question of ID " + std::to_string(answer.Id));
        auto entry = currentQuestion(bank);
        if (!entry)
            return entry.status();
        // The saved TestId and answer state replace what currentQuestion filled in. The text, type
        // and correct response still come from the bank as it is now.
        entry->TestId = answer.TestId;
        entry->Presented = answer.Presented;
        entry->Answered = answer.Answered;
        entry->Marked = answer.Marked;
        entry->Correct = answer.Correct;
        entry->Response = answer.Response;
        resumed.Questions.push_back(std::move(*entry));
    }
    return resumed;
}

}  // namespace corvala
