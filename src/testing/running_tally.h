#pragma once

#include "question_answer.h"

#include <vector>

namespace corvala {

// Where an open-book attempt stands while it runs: what the student sees on request.
struct RunningTally {
    int remaining = 0;   // questions not yet presented
    int correct = 0;     // answered and right
    int incorrect = 0;   // answered and wrong
    int percentage = 0;  // right of the answered, rounded; 0 before any answer

    friend bool operator==(const RunningTally&, const RunningTally&) = default;
};

// The tally of the question list, each question counted as it was last recorded. A Correct flag
// left on a question whose answer has been withdrawn does not count, so the answered questions
// always split into correct and incorrect.
RunningTally CountRunningTally(const std::vector<QuestionAnswer>& questions);

}  // namespace corvala
