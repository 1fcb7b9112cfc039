/*
 * Caches the local time zone's offset from UTC for each day, asking the system at the day's first
 * and last second and, only on a day where these differ, at each time asked about.
 */
#include "local_offsets.h"

#include <QDateTime>
#include <QTime>

namespace corvala::tool {

namespace {

constexpr std::int64_t LastSecondOfDay = 24 * 60 * 60 - 1;

QDate DayOf(std::chrono::year_month_day date)
{
    return QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                 static_cast<int>(static_cast<unsigned>(date.day())));
}

}  // namespace

int SystemOffsetAt(QDate day, std::int64_t secondOfDay)
{
    const QDateTime local(day, QTime(0, 0).addSecs(static_cast<int>(secondOfDay)), Qt::LocalTime);
    return local.isValid() ? local.offsetFromUtc() : 0;
}

int LocalOffsets::at(std::chrono::year_month_day date, std::int64_t secondOfDay)
{
    // The cache key is the count of days since 1970-01-01, so 1970-01-02 is 1.
    const int number = std::chrono::sys_days(date).time_since_epoch().count();
    auto known = days_.find(number);
    if (known == days_.end()) {
        const QDate day = DayOf(date);
        const int first = SystemOffsetAt(day, 0);
        // Unequal ends mark the day SwitchDay, which sends every later call for it to the system
        // at its own second.
        known = days_.emplace(number, first == SystemOffsetAt(day, LastSecondOfDay) ? first : SwitchDay).first;
    }
    return known->second != SwitchDay ? known->second : SystemOffsetAt(DayOf(date), secondOfDay);
}

}  // namespace corvala::tool
