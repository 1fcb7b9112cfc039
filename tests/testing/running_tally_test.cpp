#include "testing/running_tally.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvala {
namespace {

// A list written one letter per question: '.' not yet shown, 's' shown and unanswered,
// 'r' answered right, 'w' answered wrong, 'c' shown with a stale Correct flag but no answer
// (its answer was withdrawn after it had been found right).
std::vector<QuestionAnswer> List(const std::string& states)
{
    std::vector<QuestionAnswer> list;
    for (const char state : states) {
        QuestionAnswer question;
        question.Presented = state != '.';
        question.Answered = state == 'r' || state == 'w';
        question.Correct = state == 'r' || state == 'c';
        list.push_back(question);
    }
    return list;
}

TEST(RunningTally, CountsTheListAsLastRecorded)
{
    const struct {
        const char* states;
        RunningTally tally;
    } cases[] = {
        {"", {0, 0, 0, 0}},
        {"....", {4, 0, 0, 0}},
        {"ss..", {2, 0, 0, 0}},        // before any answer
        {"rw..", {2, 1, 1, 50}},
        {"rrw.", {1, 2, 1, 67}},       // 66.67 rounds up
        {"rrrrrrrw", {0, 7, 1, 88}},   // 87.5 rounds to the even neighbour
        {"rrrrrw", {0, 5, 1, 83}},
        {"rwwwwwww", {0, 1, 7, 12}},   // 12.5 rounds to the even neighbour
        {"rrrr", {0, 4, 0, 100}},
        {"wsc.", {1, 0, 1, 0}},        // a withdrawn answer counts neither way
        {"c...", {3, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.states);
        const RunningTally tally = CountRunningTally(List(c.states));
        EXPECT_EQ(tally.remaining, c.tally.remaining);
        EXPECT_EQ(tally.correct, c.tally.correct);
        EXPECT_EQ(tally.incorrect, c.tally.incorrect);
        EXPECT_EQ(tally.percentage, c.tally.percentage);
    }
}

}  // namespace
}  // namespace corvala
