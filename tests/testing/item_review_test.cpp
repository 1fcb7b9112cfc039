/*
 * Checks how an answered attempt becomes review lines and how the review list draws them.
 * ReviewLines turns each QuestionAnswer into numbered text that names the answer by question type,
 * plus flags for correct, wrong, marked, incomplete and open book. IncompletePositions picks out
 * the entries still to be answered, and TItemReviewListBox draws up to two symbols before each
 * line's text. Answered and Unanswered build the entries the tests feed in.
 */
#include "testing/item_review.h"
#include "testing/item_review_list.h"

#include <QImage>

#include <gtest/gtest.h>

namespace corvala {
namespace {

// Presented and answered, with the given response; marked is off unless asked for.
QuestionAnswer Answered(int type, int response, bool correct, bool marked = false)
{
    QuestionAnswer entry;
    entry.QuestionType = type;
    entry.Presented = true;
    entry.Answered = true;
    entry.Response = response;
    entry.Correct = correct;
    entry.Marked = marked;
    return entry;
}

// Sets only type and presentation; the answer fields keep their defaults.
QuestionAnswer Unanswered(int type, bool presented)
{
    QuestionAnswer entry;
    entry.QuestionType = type;
    entry.Presented = presented;
    return entry;
}

TEST(ItemReview, LinesNumberTheQuestionsAndNameTheAnswersOfEveryType)
{
    // Twelve entries; indexes 9 and 10 stay never shown and unanswered.
    std::vector<QuestionAnswer> questions(12, Unanswered(SingleChoiceQuestion, false));
    // True/false shows response 0 as True and 1 as False. Single choice 3 is C, and multiple
    // choice 5, bits 0 and 2, is AC. A simulation reads Demonstrate whatever its response.
    questions[0] = Answered(TrueFalseQuestion, 0, true);
    questions[1] = Answered(TrueFalseQuestion, 1, false, true);
    questions[2] = Answered(SingleChoiceQuestion, 3, true);
    questions[3] = Answered(MultipleChoiceQuestion, 5, false);
    questions[4] = Answered(SimulationQuestion, 0, true);
    questions[5] = Answered(SimulationQuestion, 1, false);
    questions[6] = Answered(MultipleChoiceQuestion, 0, false);
    questions[7] = Unanswered(TrueFalseQuestion, true);
    // Answered without having been shown is no answer the review believes.
    questions[8] = Answered(SingleChoiceQuestion, 2, true);
    questions[8].Presented = false;
    // A single-choice response of 99 reads Incomplete.
    questions[11] = Answered(SingleChoiceQuestion, 99, false);

    // False marks this as a closed-book review.
    const std::vector<ReviewLine> lines = ReviewLines(questions, false);
    // The number is padded so one- and two-digit numbers line up: "1:" takes three spaces, "10:"
    // one.
    const std::vector<std::string> texts{"1:   True",       "2:   False",       "3:   C",          "4:   AC",
                                         "5:   Demonstrate", "6:   Demonstrate", "7:   Incomplete", "8:   Incomplete",
                                         "9:   Incomplete",  "10: Incomplete",   "11: Incomplete",  "12: Incomplete"};
    ASSERT_EQ(lines.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(lines[i].Text, texts[i]) << i;
    EXPECT_EQ(lines[0].Flags, ReviewCorrect);
    EXPECT_EQ(lines[1].Flags, ReviewWrong | ReviewMarked);
    // Entry 9 was never shown, so it counts as both wrong and incomplete.
    EXPECT_EQ(lines[9].Flags, ReviewWrong | ReviewIncomplete);
}

TEST(ItemReview, OnlyAnOpenBookTestPointsOutWrongAnswersAndNeverAnUnansweredOne)
{
    const std::vector<QuestionAnswer> questions{Answered(TrueFalseQuestion, 1, false, true),
                                                Unanswered(TrueFalseQuestion, true),
                                                Answered(TrueFalseQuestion, 0, true, true)};
    // Both book modes run over the same entries, so only the open-book flag can explain the
    // difference in ShowsWrong.
    for (const bool openBook : {false, true}) {
        const std::vector<ReviewLine> lines = ReviewLines(questions, openBook);
        EXPECT_EQ(lines[0].ShowsWrong(), openBook);
        EXPECT_FALSE(lines[1].ShowsWrong());
        EXPECT_FALSE(lines[2].ShowsWrong());
        EXPECT_TRUE(lines[0].ShowsMark());
        // An unanswered entry shows no mark.
        EXPECT_FALSE(lines[1].ShowsMark());
        EXPECT_EQ(lines[0].Flags & ReviewOpenBook, openBook ? ReviewOpenBook : 0);
    }
}

TEST(ItemReview, IncompleteQuestionsAreTheUnansweredAndTheEmptyMultipleChoices)
{
    const std::vector<QuestionAnswer> questions{Answered(TrueFalseQuestion, 1, false),
                                                Unanswered(SingleChoiceQuestion, true),
                                                Answered(MultipleChoiceQuestion, 0, false),
                                                Answered(MultipleChoiceQuestion, 2, true),
                                                Unanswered(SimulationQuestion, false)};
    // Positions are zero-based: the unanswered single choice, the multiple choice with no boxes
    // ticked, and the entry never shown. A wrong answer is not incomplete.
    EXPECT_EQ(IncompletePositions(questions), (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(IncompletePositions({Answered(TrueFalseQuestion, 0, true)}).empty());
}

TEST(ItemReview, TheListDrawsTheSymbolsBeforeTheTextOfTheirLines)
{
    TItemReviewListBox list;
    list.resize(300, 80);
    // Open book, so the first line, wrong and marked, gets both symbols; the second, correct and
    // unmarked, gets none.
    list.SetLines(ReviewLines({Answered(TrueFalseQuestion, 1, false, true), Answered(TrueFalseQuestion, 0, true)}, true));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("1:   False"));
    EXPECT_EQ(list.Flags(0), ReviewWrong | ReviewMarked | ReviewOpenBook);
    EXPECT_EQ(list.visualItemRect(list.item(1)).height(), TItemReviewListBox::RowHeight);

    const QImage drawn = list.viewport()->grab().toImage();
    const QImage mark = TItemReviewListBox::Symbol(1);
    const QImage wrong = TItemReviewListBox::Symbol(0);
    // True when any pixel in the inclusive rectangle differs from the white background.
    const auto hasInk = [&drawn](QRect area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (drawn.pixelColor(x, y) != QColor(Qt::white))
                    return true;
        return false;
    };
    const int symbol = TItemReviewListBox::SymbolSize;
    // First line: the mark at 1, the cross after it; second line: neither.
    EXPECT_TRUE(hasInk({1, 2, symbol, symbol}));
    EXPECT_TRUE(hasInk({1 + symbol + 2, 2, symbol, symbol}));
    // The second row starts at y 16, so its symbol area is checked two pixels lower, across both
    // symbol slots and their gap.
    EXPECT_FALSE(hasInk({1, 16 + 2, 2 * symbol + 2, symbol}));
    // The mark and the cross are distinct, non-empty images.
    EXPECT_FALSE(mark.isNull() || wrong.isNull());
    EXPECT_NE(mark, wrong);
}

}  // namespace
}  // namespace corvala
