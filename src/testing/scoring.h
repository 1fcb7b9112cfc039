#pragma once

#include "question_answer.h"

#include "xbase/status.h"

#include <string>
#include <vector>

namespace corvala {

class TAssignment;

// The share of the questions a student must get right to pass.
inline constexpr int PassingPercent = 80;

// A finished attempt graded on the 1000-point scale against the pass mark.
//
// A test without questions cannot be graded: it scores 0 required questions, 0 passing points,
// 0 points, 0 percent, and is not passed (so it never offers a certificate).
struct ExamScore {
    int questions = 0;          // questions in the attempt
    int right = 0;              // answered and right
    int requiredQuestions = 0;  // right answers needed to pass
    int passingPoints = 0;      // the pass mark on the 1000-point scale
    int studentPoints = 0;      // the student's result on the same scale
    int percentage = 0;         // right of all the questions, rounded
    bool passed = false;

    friend bool operator==(const ExamScore&, const ExamScore&) = default;
};

// Grades the runner's question list as it stands. A question counts as right when it is answered
// and its answer was found right, so a Correct flag left on a withdrawn answer gives no point.
ExamScore ScoreAttempt(const std::vector<QuestionAnswer>& questions);

// Grades an attempt of that many questions with that many of them right, as ScoreAttempt does.
ExamScore ScoreCounts(int questions, int right);

// The pixel width of a score bar in a bar frame `frameWidth` wide: the share `percent` of the
// frame, 0 for a test without questions.
int BarWidth(int percent, int questions, int frameWidth);

// Records a closed-book result in the student's assignment for the test: LASTPOST becomes the
// percentage, and BESTPOST is raised to it when it was lower. A student without an assignment
// for the test gets nothing written and the call succeeds; a store failure is returned.
xbase::Status RecordPostTestResult(TAssignment& assignments, int userId, const std::string& testId, int percentage);

}  // namespace corvala
