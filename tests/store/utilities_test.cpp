/*
 * Checks the store's text and number helpers: a fixed-width year-month-day field turned into a
 * date or ZeroDate, blank trimming and left padding, integer percentages and scales that round
 * halves to even, and an ItemList whose cursor stops at either end. The cases are table-driven, so
 * a failing expectation names its input.
 */
#include "store/utilities.h"

#include <gtest/gtest.h>

#include <clocale>

namespace corvala {
namespace {

using namespace std::chrono;

// Every malformed field must give ZeroDate rather than a partial date: too short, too long, month
// 13, February 30, or written with separators. Trailing blanks after the eight digits are
// accepted.
TEST(Utilities, DbfDateToDate)
{
    // Whatever the user's regional format says, the stored text is year-month-day.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const struct {
        const char* text;
        year_month_day expected;
    } cases[] = {
        {"19900101", 1990y / January / 1},
        {"20241231  ", 2024y / December / 31},
        {"", ZeroDate},
        {"        ", ZeroDate},
        {"1990011", ZeroDate},
        {"199001011", ZeroDate},
        {"19901301", ZeroDate},
        {"19900230", ZeroDate},
        {"1990-1-1", ZeroDate},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DbfDateToDate(c.text), c.expected) << '"' << c.text << '"';
    // Puts the locale back so later tests in the same process do not run under the German one.
    std::setlocale(LC_ALL, "C");
}

// Only spaces count as blanks here, so tabs stay, and PadLeft never shortens a text already at or
// over the width.
TEST(Utilities, TrimmingAndPadding)
{
    EXPECT_EQ(TrimTrailingBlanks("Ann   "), "Ann");
    EXPECT_EQ(TrimTrailingBlanks("  Ann \t "), "  Ann \t");
    EXPECT_EQ(TrimTrailingBlanks("    "), "");
    EXPECT_EQ(TrimBlanks("  Ann Lee  "), "Ann Lee");
    EXPECT_EQ(TrimBlanks("\tAnn "), "\tAnn");
    EXPECT_EQ(PadLeft("42", 6, '0'), "000042");
    EXPECT_EQ(PadLeft("123456", 6, '0'), "123456");
    EXPECT_EQ(PadLeft("1234567", 6, '0'), "1234567");
    EXPECT_EQ(PadLeft("", 3, ' '), "   ");
    EXPECT_EQ(PadLeft("x", 0, ' '), "x");
}

// PercentageOf(a, b) is b as a share of a, PercentOf(a, b) is b percent of a, and ScaleTo1000
// gives the share in thousandths; for example ScaleTo1000(4, 3) is 3 * 1000 / 4 = 750.
TEST(Utilities, PercentagesRoundHalvesToEven)
{
    const struct {
        const char* what;
        std::int64_t got;
        std::int64_t expected;
    } cases[] = {
        {"PercentageOf(0, 5)", PercentageOf(0, 5), 0},
        {"PercentageOf(8, 6)", PercentageOf(8, 6), 75},
        {"PercentageOf(40, 1)", PercentageOf(40, 1), 2},   // 2.5 rounds to 2
        {"PercentageOf(8, 3)", PercentageOf(8, 3), 38},    // 37.5 rounds to 38
        {"PercentOf(80, 25)", PercentOf(80, 25), 20},
        {"PercentOf(50, 5)", PercentOf(50, 5), 2},
        {"PercentOf(50, 7)", PercentOf(50, 7), 4},
        {"PercentOf(80, 3)", PercentOf(80, 3), 2},
        {"ScaleTo1000(4, 3)", ScaleTo1000(4, 3), 750},
        {"ScaleTo1000(3, 1)", ScaleTo1000(3, 1), 333},
        {"ScaleTo1000(0, 1)", ScaleTo1000(0, 1), 0},
        {"ScaleTo1000(16, 1)", ScaleTo1000(16, 1), 62},    // 62.5 rounds to 62
        {"ScaleTo1000(16, 3)", ScaleTo1000(16, 3), 188},   // 187.5 rounds to 188
        {"ScaleTo1000(3, 2)", ScaleTo1000(3, 2), 667},     // 666.67 rounds up
        {"PercentOf(-50, 5)", PercentOf(-50, 5), -2},      // -2.5 rounds to -2
        {"PercentOf(-50, 7)", PercentOf(-50, 7), -4},      // -3.5 rounds to -4
        {"PercentOf(-10, 7)", PercentOf(-10, 7), -1},      // -0.7 rounds to -1
        {"PercentWidth(80, 10, 400)", PercentWidth(80, 10, 400), 320},
        {"PercentWidth(80, 0, 400)", PercentWidth(80, 0, 400), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(Utilities, ItemListWalksWithoutPassingEitherEnd)
{
    ItemList list;
    list.Init();
    EXPECT_EQ(list.First(), 0);
    EXPECT_EQ(list.Next(), 0);
    for (const int value : {3, 7, 9})
        ASSERT_TRUE(list.Append(value));
    EXPECT_EQ(list.Prev(), 0);  // the cursor was placed before the nodes existed
    EXPECT_EQ(list.First(), 3);
    EXPECT_EQ(list.Prev(), 3);
    EXPECT_EQ(list.Next(), 7);
    EXPECT_EQ(list.Next(), 9);
    // At the last node Next keeps returning it, just as Prev at the first node keeps returning the
    // first.
    EXPECT_EQ(list.Next(), 9);
    EXPECT_EQ(list.Prev(), 7);
    list.Clear();
    EXPECT_TRUE(list.empty());
    // After Clear the cursor has nothing to point at, so both moves give 0 as on a new list.
    EXPECT_EQ(list.Next(), 0);
    EXPECT_EQ(list.First(), 0);
}

}  // namespace
}  // namespace corvala
