/*
 * Checks how QuestionArea shows a question. ShowQuestion fills lettered rows below the question
 * text, reusing rows from one question to the next and checking them from the recorded choice.
 * ShowSimulationHeading shows a heading with no rows, shrinking its font so the text fits the
 * strip above the simulation, and ShowQuestion restores the normal size afterwards.
 */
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
    // The arguments are title, question, type, choices and recorded choice; an empty recorded
    // choice leaves every row unchecked.
    area.ShowQuestion("Saving", "Which key saves the workbook?", SingleChoiceQuestion, {"F1", "F2", "Ctrl+S", "Esc"}, {});
    ASSERT_EQ(area.RowsInUse(), 4);
    EXPECT_EQ(area.Row(0).letter(), QChar('A'));
    EXPECT_EQ(area.Row(3).letter(), QChar('D'));
    // The first row starts below the question's bottom, and each later row lies lower than the one
    // before.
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
    // An empty recorded choice clears the check left by the previous question in the reused rows.
    area.ShowQuestion("", "Again.", TrueFalseQuestion, {}, {});
    EXPECT_EQ(area.CheckedRows(), (std::vector<bool>{false, false}));
    area.ShowSimulationHeading("Try it", "Save the workbook.");
    EXPECT_EQ(area.RowsInUse(), 0);
    // With no rows, the question starts on the title's last pixel row, overlapping it by one
    // pixel.
    EXPECT_EQ(area.Question->y(), area.Title->y() + area.Title->height() - 1);
}

// The heading of a simulation stands in the strip above it: all of its text shows there,
// smaller when it must be, never below a readable size.
TEST(QuestionArea, ASimulationHeadingFitsItsStrip)
{
    // Repeated to make headings of about one, two, three and twelve lines in the 621-pixel width.
    const QString sentence = QStringLiteral("Put the monthly total of the costs into cell B6 with the SUM function. ");
    const struct {
        const char* name;
        QString question;
        bool fits;
    } cases[] = {{"one line", QStringLiteral("Save the workbook."), true},
                 {"two lines", sentence + sentence, true},
                 {"three lines", sentence + sentence + sentence, true},
                 {"a page", sentence.repeated(12), false}};
    for (const auto& heading : cases) {
        SCOPED_TRACE(heading.name);
        QuestionArea area;
        // A strip 58 pixels high, so a heading fits when its question ends at or above y 58.
        area.setGeometry(10, 26, 621, 58);
        area.show();
        area.ShowSimulationHeading(QStringLiteral("Monthly total"), heading.question);
        const int bottom = area.Question->y() + area.Question->height();
        // Twelve sentences stay too long even at the smallest size, so the text runs past the
        // strip rather than shrink further.
        EXPECT_EQ(bottom <= 58, heading.fits) << bottom;
        EXPECT_GE(area.Question->font().pixelSize(), 11);
        // The label is as tall as its wrapped text, so all of it is laid out.
        EXPECT_EQ(area.Question->height(), area.Question->heightForWidth(area.Question->width()));
        EXPECT_EQ(area.Title->font().pixelSize(), area.Question->font().pixelSize());
        // A question answered in rows has its own size again.
        area.ShowQuestion("", "Again.", TrueFalseQuestion, {}, {});
        EXPECT_EQ(area.Question->font().pixelSize(), 16);
    }
}

}  // namespace
}  // namespace corvala
