// The offsets from UTC the xAPI export gives session starts, in a zone whose clocks change: the
// offset of a day is looked up once, yet each side of a change keeps its own.
#include "results/local_offsets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace corvala::tool {
namespace {

using namespace std::chrono;

constexpr int Hour = 3600;

// Central European time, written out so that no zone file is needed: +01:00, and +02:00 from the
// last Sunday of March at 02:00 to the last Sunday of October at 03:00.
class CentralEuropeanTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* zone = std::getenv("TZ"))
            saved_ = zone;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }

    void TearDown() override
    {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

struct Case {
    year_month_day day;
    std::int64_t second;
    int offset;
};

TEST_F(CentralEuropeanTime, EachTimeHasTheOffsetInForceThenWhateverWasAskedBefore)
{
    const Case cases[] = {
        {2025y / January / 15, 12 * Hour, 1 * Hour},
        {2025y / July / 1, 0, 2 * Hour},
        {2025y / July / 1, 24 * Hour - 1, 2 * Hour},
        // The clocks go forward at 02:00 on 30 March and back at 03:00 on 26 October.
        {2025y / March / 30, 1 * Hour + 59 * 60, 1 * Hour},
        {2025y / March / 30, 3 * Hour, 2 * Hour},
        {2025y / March / 30, 18 * Hour, 2 * Hour},
        {2025y / March / 29, 23 * Hour, 1 * Hour},
        {2025y / March / 31, 0, 2 * Hour},
        {2025y / October / 26, 1 * Hour, 2 * Hour},
        {2025y / October / 26, 3 * Hour + 1, 1 * Hour},
        {2025y / October / 26, 23 * Hour, 1 * Hour},
        {2025y / October / 25, 23 * Hour, 2 * Hour},
    };
    // Asked in this order and in the reverse one, so that no day's first answer decides the rest.
    LocalOffsets forwards;
    for (const Case& c : cases)
        EXPECT_EQ(forwards.at(c.day, c.second), c.offset) << sys_days(c.day).time_since_epoch().count() << " " << c.second;
    LocalOffsets backwards;
    for (auto c = std::rbegin(cases); c != std::rend(cases); ++c)
        EXPECT_EQ(backwards.at(c->day, c->second), c->offset) << sys_days(c->day).time_since_epoch().count() << " "
                                                              << c->second;
}

TEST_F(CentralEuropeanTime, EveryQuarterHourOfTheYearAgreesWithTheSystem)
{
    LocalOffsets offsets;
    for (sys_days day = sys_days(2025y / January / 1); day < sys_days(2026y / January / 1); day += days(1)) {
        const year_month_day date(day);
        const QDate qdate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                          static_cast<int>(static_cast<unsigned>(date.day())));
        for (std::int64_t second = 0; second < 24 * Hour; second += 15 * 60)
            ASSERT_EQ(offsets.at(date, second), SystemOffsetAt(qdate, second)) << qdate.toString().toStdString() << " "
                                                                               << second;
    }
}

}  // namespace
}  // namespace corvala::tool
