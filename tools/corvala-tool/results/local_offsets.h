#pragma once

#include <QDate>

#include <chrono>
#include <cstdint>
#include <unordered_map>

namespace corvala::tool {

// The offset from UTC, in seconds, of local times of day in the system's time zone. Asking the
// system is slow (it looks at the zone's file each time), so each day is asked about once, at
// its first and its last second: when both have the same offset, it holds all day. Only a day on
// which the clocks change has each time of it asked about on its own.
class LocalOffsets {
public:
    // The offset at the local time; 0 for a time the clocks skip.
    int at(std::chrono::year_month_day date, std::int64_t secondOfDay);

private:
    // The offset of the whole day; SwitchDay on a day the offset changes.
    static constexpr int SwitchDay = 1 << 30;

    std::unordered_map<int, int> days_;  // by the day's number since 1970-01-01
};

// The system's offset at the local time, asked for that time alone; 0 for a time the clocks skip.
int SystemOffsetAt(QDate day, std::int64_t secondOfDay);

}  // namespace corvala::tool
