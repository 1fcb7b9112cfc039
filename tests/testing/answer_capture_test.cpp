/*
 * Tests RecordResponse and CheckedRows, which turn a question's checked rows into the entry's
 * Response, Answered and Correct fields and turn them back into rows. A parameterized table covers
 * each question type. Separate tests cover unchecking every box and showing the rows again.
 */
#include "testing/answer_capture.h"

#include <gtest/gtest.h>

namespace corvala {
namespace {

// A fresh entry of the given type and row count; every other field keeps its default.
QuestionAnswer Entry(int type, int numAnswer)
{
    QuestionAnswer entry;
    entry.QuestionType = type;
    entry.NumAnswer = numAnswer;
    return entry;
}

// One row of the table: `checked` holds the boxes and `answer` the key, and `response` and
// `correct` are checked only when `answered` is true.
struct CaptureCase {
    const char* name;
    int type;
    int numAnswer;
    const char* answer;
    std::vector<bool> checked;
    bool answered;
    int response;
    bool correct;
};

class Capture : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(Capture, ReadsTheRowsIntoTheEntry)
{
    const CaptureCase& c = GetParam();
    QuestionAnswer entry = Entry(c.type, c.numAnswer);
    RecordResponse(entry, c.checked, c.answer);
    EXPECT_TRUE(entry.Presented);
    EXPECT_EQ(entry.Answered, c.answered);
    if (c.answered) {
        EXPECT_EQ(entry.Response, c.response);
        EXPECT_EQ(entry.Correct, c.correct);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Types, Capture,
    ::testing::Values(CaptureCase{"FalseChosenAnswerTrue", TrueFalseQuestion, 2, "TRUE  ", {false, true}, true, 1, false},
                      CaptureCase{"TrueChosenAnswerTrue", TrueFalseQuestion, 2, "TRUE", {true, false}, true, 0, true},
                      CaptureCase{"TrueChosenAnswerFalse", TrueFalseQuestion, 2, "FALSE", {true, false}, true, 0, false},
                      CaptureCase{"NothingChosen", TrueFalseQuestion, 2, "TRUE", {false, false}, false, 0, false},
                      CaptureCase{"ThirdOfFourIsRight", SingleChoiceQuestion, 4, "3", {false, false, true, false}, true, 3, true},
                      CaptureCase{"FirstOfFourIsWrong", SingleChoiceQuestion, 4, "3", {true, false, false, false}, true, 1, false},
                      CaptureCase{"AAndC", MultipleChoiceQuestion, 4, "5", {true, false, true, false}, true, 5, true},
                      CaptureCase{"BOnly", MultipleChoiceQuestion, 4, "5", {false, true, false, false}, true, 2, false},
                      CaptureCase{"SimulationReadsNoRow", SimulationQuestion, 3, "", {true}, false, 0, false}),
    [](const ::testing::TestParamInfo<CaptureCase>& info) { return std::string(info.param.name); });

// Unchecking every box of a multiple choice keeps Response 5 and Correct from the first call, and
// CheckedRows still shows rows 1 and 3.
TEST(Capture, UncheckingEveryBoxKeepsTheEarlierResponse)
{
    QuestionAnswer entry = Entry(MultipleChoiceQuestion, 3);
    RecordResponse(entry, {true, false, true}, "5");
    RecordResponse(entry, {false, false, false}, "5");
    EXPECT_TRUE(entry.Answered);
    EXPECT_EQ(entry.Response, 5);
    EXPECT_TRUE(entry.Correct);
    EXPECT_EQ(CheckedRows(entry, 3), (std::vector<bool>{true, false, true}));
}

// For a single choice, the same unchecking leaves the entry unanswered with every row unchecked.
TEST(Capture, UncheckingASingleChoiceClearsTheAnswer)
{
    QuestionAnswer entry = Entry(SingleChoiceQuestion, 3);
    RecordResponse(entry, {false, true, false}, "2");
    RecordResponse(entry, {false, false, false}, "2");
    EXPECT_FALSE(entry.Answered);
    EXPECT_EQ(CheckedRows(entry, 3), (std::vector<bool>{false, false, false}));
}

// A fresh entry shows no row checked. Response 3 shows the third row, and a true/false response of
// 1 shows the second.
TEST(Capture, RowsShownAgainAsRecorded)
{
    QuestionAnswer fresh = Entry(SingleChoiceQuestion, 4);
    EXPECT_EQ(CheckedRows(fresh, 4), (std::vector<bool>(4, false)));
    QuestionAnswer single = fresh;
    RecordResponse(single, {false, false, true, false}, "1");
    EXPECT_EQ(CheckedRows(single, 4), (std::vector<bool>{false, false, true, false}));
    QuestionAnswer trueFalse = Entry(TrueFalseQuestion, 2);
    RecordResponse(trueFalse, {false, true}, "TRUE");
    EXPECT_EQ(CheckedRows(trueFalse, 2), (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace corvala
