#include "testing/question_area.h"
#include "testing/t_testing.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace corvala {
namespace {

TEST(QuestionArea, ChoicesAreLetteredRowsBelowTheQuestion)
{
    QuestionArea area;
    area.resize(621, 381);
    area.show();
    area.ShowQuestion("Saving", "Which key saves the workbook?", SingleChoiceQuestion, {"F1", "F2", "Ctrl+S", "Esc"}, {});
    ASSERT_EQ(area.RowsInUse(), 4);
    EXPECT_EQ(area.Row(0).letter(), QChar('A'));
    EXPECT_EQ(area.Row(3).letter(), QChar('D'));
    EXPECT_GT(area.Row(0).top(), area.Question->y() + area.Question->height());
    for (int row = 1; row < 4; ++row)
        EXPECT_GT(area.Row(row).top(), area.Row(row - 1).top());
    EXPECT_EQ(area.CheckedRows(), std::vector<bool>(4, false));
}

TEST(QuestionArea, RowsAreReusedAndShowTheRecordedChoice)
{
    QuestionArea area;
    area.show();
    area.ShowQuestion("", "Pick two.", MultipleChoiceQuestion, {"one", "two", "three"}, {true, false, true});
    EXPECT_EQ(area.CheckedRows(), (std::vector<bool>{true, false, true}));
    // A true/false question next: two rows, no letters, nothing checked; the radio buttons
    // exclude each other.
    area.ShowQuestion("", "The sky is blue.", TrueFalseQuestion, {}, {false, true});
    ASSERT_EQ(area.RowsInUse(), 2);
    EXPECT_EQ(area.CheckedRows(), (std::vector<bool>{false, true}));
    area.ShowQuestion("", "Again.", TrueFalseQuestion, {}, {});
    EXPECT_EQ(area.CheckedRows(), (std::vector<bool>{false, false}));
    area.ShowSimulationHeading("Try it", "Save the workbook.");
    EXPECT_EQ(area.RowsInUse(), 0);
    EXPECT_EQ(area.Question->y(), area.Title->y() + area.Title->height() - 1);
}

}  // namespace
}  // namespace corvala
