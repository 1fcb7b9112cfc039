#include "testing/scoring.h"

#include "status_checks.h"
#include "store/assignments_table.h"
#include "store/table_schemas.h"
#include "store_folder.h"
#include "xbase/xbase.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace corvala {
namespace {

using corvala::testing::Ok;
using corvala::testing::StoreFolder;

// A list written one letter per question: 'r' answered right, 'w' answered wrong, 's' shown and
// unanswered, 'c' unanswered with a Correct flag left from a withdrawn answer.
std::vector<QuestionAnswer> List(const std::string& states)
{
    std::vector<QuestionAnswer> list;
    for (const char state : states) {
        QuestionAnswer question;
        question.Presented = true;
        question.Answered = state == 'r' || state == 'w';
        question.Correct = state == 'r' || state == 'c';
        list.push_back(question);
    }
    return list;
}

std::string Attempt(int right, int wrong, const std::string& rest = "")
{
    return std::string(static_cast<std::size_t>(right), 'r') + std::string(static_cast<std::size_t>(wrong), 'w') + rest;
}

TEST(Scoring, GradesOnTheThousandPointScaleAgainstEightyPercent)
{
    const struct {
        const char* what;
        std::string states;
        ExamScore score;  // questions, right, required, passing points, points, percentage, passed
    } cases[] = {
        {"8 of 10 is exactly the pass mark", Attempt(8, 2), {10, 8, 8, 800, 800, 80, true}},
        {"7 of 10 fails", Attempt(7, 3), {10, 7, 8, 800, 700, 70, false}},
        {"7 questions need round(5.6) = 6", Attempt(6, 1), {7, 6, 6, 857, 857, 86, true}},
        {"5 of 7 fails", Attempt(5, 2), {7, 5, 6, 857, 714, 71, false}},
        {"3 questions: 2 right is 667 and passes", Attempt(2, 1), {3, 2, 2, 667, 667, 67, true}},
        {"16 questions: 812.5 rounds to the even 812", Attempt(13, 3), {16, 13, 13, 812, 812, 81, true}},
        {"12 of 16 falls short", Attempt(12, 4), {16, 12, 13, 812, 750, 75, false}},
        {"87.5 percent rounds to the even 88", Attempt(7, 1), {8, 7, 6, 750, 875, 88, true}},
        {"one question must be right", Attempt(0, 1), {1, 0, 1, 1000, 0, 0, false}},
        {"all right", Attempt(20, 0), {20, 20, 16, 800, 1000, 100, true}},
        {"unanswered questions count as wrong", Attempt(8, 0, "ss"), {10, 8, 8, 800, 800, 80, true}},
        {"a withdrawn answer gives no point", Attempt(7, 0, "cs"), {9, 7, 7, 778, 778, 78, true}},
        {"a withdrawn answer cannot make a pass", Attempt(7, 2, "c"), {10, 7, 8, 800, 700, 70, false}},
        {"no questions: nothing to divide, and no pass", "", {0, 0, 0, 0, 0, 0, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ExamScore score = ScoreAttempt(List(c.states));
        EXPECT_EQ(score.questions, c.score.questions);
        EXPECT_EQ(score.right, c.score.right);
        EXPECT_EQ(score.requiredQuestions, c.score.requiredQuestions);
        EXPECT_EQ(score.passingPoints, c.score.passingPoints);
        EXPECT_EQ(score.studentPoints, c.score.studentPoints);
        EXPECT_EQ(score.percentage, c.score.percentage);
        EXPECT_EQ(score.passed, c.score.passed);
    }
}

TEST(Scoring, BarWidthIsTheShareOfTheFrame)
{
    const struct {
        int percent, questions, frameWidth, width;
    } cases[] = {
        {80, 10, 435, 348},  // the required bar in the exam analysis's frame
        {100, 10, 435, 435},
        {100, 3, 435, 435},
        {0, 10, 435, 0},
        {80, 10, 400, 320},
        {80, 0, 435, 0},  // no questions: no bar
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.percent << "% of " << c.questions << " in " << c.frameWidth);
        EXPECT_EQ(BarWidth(c.percent, c.questions, c.frameWidth), c.width);
    }
}

// An assignments table with, for user 5, the test "T1" and a course "1", and for user 6 the
// test "T1" as well.
struct AssignmentsStore {
    StoreFolder store;

    AssignmentsStore()
    {
        AssignmentsTable assignments(store.context, store.dir());
        EXPECT_EQ(assignments.AddAssignment(5, ProductTest, 0, "T1").valueOr(-1), 1);
        EXPECT_EQ(assignments.AddAssignment(5, ProductCourse, 0, "1").valueOr(-1), 2);
        EXPECT_EQ(assignments.AddAssignment(6, ProductTest, 0, "T1").valueOr(-1), 3);
    }

    // LASTPOST and BESTPOST of each record, read from the table as it now is on disk.
    std::vector<std::pair<int, int>> posts()
    {
        AssignmentsTable assignments(store.context, store.dir());
        std::vector<std::pair<int, int>> read;
        for (int id = 1; assignments.GoToRecord(id); ++id)
            read.emplace_back(assignments.GetLastPost(), assignments.GetBestPost());
        return read;
    }
};

using Posts = std::vector<std::pair<int, int>>;

TEST(PostTestResult, SetsTheLastResultAndRaisesTheBest)
{
    AssignmentsStore data;
    AssignmentsTable assignments(data.store.context, data.store.dir());
    // The test ID as remembered from the course, padded with blanks.
    ASSERT_TRUE(Ok(RecordPostTestResult(assignments, 5, "T1        ", 70)));
    EXPECT_EQ(data.posts(), (Posts{{70, 70}, {-1, -1}, {-1, -1}}));
    ASSERT_TRUE(Ok(RecordPostTestResult(assignments, 5, "T1", 60)));
    EXPECT_EQ(data.posts(), (Posts{{60, 70}, {-1, -1}, {-1, -1}}));
    ASSERT_TRUE(Ok(RecordPostTestResult(assignments, 5, "T1", 90)));
    EXPECT_EQ(data.posts(), (Posts{{90, 90}, {-1, -1}, {-1, -1}}));
    ASSERT_TRUE(Ok(RecordPostTestResult(assignments, 6, "T1", 0)));
    EXPECT_EQ(data.posts(), (Posts{{90, 90}, {-1, -1}, {0, 0}}));
}

TEST(PostTestResult, AStudentWithoutTheAssignmentGetsNothingWritten)
{
    AssignmentsStore data;
    AssignmentsTable assignments(data.store.context, data.store.dir());
    EXPECT_TRUE(Ok(RecordPostTestResult(assignments, 7, "T1", 80)));  // no assignments at all
    EXPECT_TRUE(Ok(RecordPostTestResult(assignments, 5, "T2", 80)));  // not assigned this test
    EXPECT_EQ(data.posts(), (Posts{{-1, -1}, {-1, -1}, {-1, -1}}));
    EXPECT_EQ(assignments.GetNextId(), 4);
}

// An assignments table whose LASTPOST holds two characters: a full score does not fit, the
// failure comes back and the best result is left alone.
TEST(PostTestResult, AStoreFailureIsReturned)
{
    StoreFolder store;
    std::vector<xbase::Field4Info> narrow = AssignSchema().fields;
    for (xbase::Field4Info& field : narrow)
        if (field.name == "LASTPOST")
            field.length = 2;
    ASSERT_TRUE(Ok(xbase::Data4::create(store.context.code, store.dir() + "Assign", narrow, AssignSchema().tags)));
    AssignmentsTable assignments(store.context, store.dir());
    ASSERT_TRUE(Ok(assignments.AddAssignment(5, ProductTest, 0, "T1")));
    ASSERT_TRUE(Ok(RecordPostTestResult(assignments, 5, "T1", 75)));
    const xbase::Status refused = RecordPostTestResult(assignments, 5, "T1", 100);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.field(), "LASTPOST");
    ASSERT_TRUE(assignments.GoToRecord(1));
    EXPECT_EQ(assignments.GetLastPost(), 75);
    EXPECT_EQ(assignments.GetBestPost(), 75);
}

}  // namespace
}  // namespace corvala
