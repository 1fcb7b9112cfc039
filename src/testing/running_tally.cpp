/*
 * Counts the question list in one pass, then derives the tally. With 10 questions, 6 presented and
 * 5 answered of which 4 are right, it gives remaining 4, correct 4 and incorrect 1. The percentage
 * is left at 0 until something is answered.
 */
#include "running_tally.h"

#include "store/utilities.h"

namespace corvala {

RunningTally CountRunningTally(const std::vector<QuestionAnswer>& questions)
{
    int presented = 0;
    int answered = 0;
    int right = 0;
    for (const QuestionAnswer& question : questions) {
        presented += question.Presented ? 1 : 0;
        answered += question.Answered ? 1 : 0;
        right += question.Answered && question.Correct ? 1 : 0;
    }
    RunningTally tally;
    tally.remaining = static_cast<int>(questions.size()) - presented;
    tally.correct = right;
    tally.incorrect = answered - right;
    tally.percentage = answered > 0 ? static_cast<int>(PercentageOf(answered, right)) : 0;
    return tally;
}

}  // namespace corvala
