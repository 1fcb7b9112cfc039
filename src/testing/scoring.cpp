/*
 * Grades attempts through ScoreCounts, which ScoreAttempt feeds with the list size and RightCount,
 * and writes closed-book results through the assignment store.
 */
#include "scoring.h"

#include "store/t_assignment.h"
#include "store/utilities.h"

namespace corvala {

ExamScore ScoreAttempt(const std::vector<QuestionAnswer>& questions)
{
    return ScoreCounts(static_cast<int>(questions.size()), RightCount(questions));
}

ExamScore ScoreCounts(int questions, int right)
{
    ExamScore score;
    score.questions = questions;
    score.right = right;
    // Returning early leaves every derived field at 0 and passed false.
    if (score.questions == 0)
        return score;
    score.requiredQuestions = static_cast<int>(PercentOf(PassingPercent, score.questions));
    score.passingPoints = static_cast<int>(ScaleTo1000(score.questions, score.requiredQuestions));
    score.studentPoints = static_cast<int>(ScaleTo1000(score.questions, score.right));
    score.percentage = static_cast<int>(PercentageOf(score.questions, score.right));
    // The pass is decided on the 1000-point scale; both figures are scaled from the same question
    // count.
    score.passed = score.studentPoints >= score.passingPoints;
    return score;
}

int BarWidth(int percent, int questions, int frameWidth)
{
    return static_cast<int>(PercentWidth(percent, questions, frameWidth));
}

xbase::Status RecordPostTestResult(TAssignment& assignments, int userId, const std::string& testId, int percentage)
{
    // No assignment for the student and test gives an empty status, which counts as success.
    if (!assignments.GoToAssignment(userId, testId))
        return {};
    return assignments.RecordPostTest(percentage);
}

}  // namespace corvala
