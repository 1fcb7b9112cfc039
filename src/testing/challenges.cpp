/*
 * Collects the open test's simulation questions by walking the bank through every question number,
 * copying only the fields a practice entry needs.
 */
#include "challenges.h"

#include "t_testing.h"

#include <utility>

namespace corvala {

std::vector<QuestionAnswer> BuildChallengeList(TTesting& bank)
{
    std::vector<QuestionAnswer> challenges;
    // The bank's question callback is taken out for the walk and put back after it, so visiting
    // each question announces nothing. The loop has no return, so the restore always runs.
    const auto announce = std::exchange(bank.OnQuestion, nullptr);
    for (int number = 1; number <= bank.OpenInfo().NumTestQ; ++number) {
        if (bank.GoToTestQuestion(number) != 0)
            continue;
        const TestQuestionInfo& question = bank.QuestionInfo();
        if (question.Type != SimulationQuestion)
            continue;
        QuestionAnswer challenge;
        challenge.Num = question.Num;
        challenge.Id = question.Id;
        challenge.TestId = bank.OpenInfo().ProdId;
        challenge.NumAnswer = question.NumAnswer;
        challenge.QuestionType = SimulationQuestion;
        challenge.Title = question.Title;
        challenge.QuestionText = question.Question;
        challenge.Graphic = question.Graphic;
        challenges.push_back(std::move(challenge));
    }
    bank.OnQuestion = announce;
    return challenges;
}

}  // namespace corvala
