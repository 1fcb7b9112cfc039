/*
 * Helpers for a test session: the local time of day as a fraction of a day, an ANSWERS memo
 * checked before use, and a session date read from stored text.
 */
#include "t_test_session.h"

#include "answers_memo.h"
#include "store/t_assignment.h"
#include "store/utilities.h"

#include <chrono>
#include <ctime>

namespace corvala {

double LocalTimeOfDay()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The microseconds within the current second refine the local clock's whole seconds; 18:00:00
    // gives 64800 / 86400 = 0.75.
    const auto micros = duration_cast<microseconds>(now.time_since_epoch()).count() % 1'000'000;
    const double secondOfDay = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + micros / 1e6;
    return secondOfDay / 86400.0;
}

xbase::Result<std::string> CheckedAnswers(int sessionId, std::string bytes)
{
    // An empty memo is passed through without being read.
    if (bytes.empty())
        return bytes;
    // A memo that does not read keeps the read's error code, and its message is prefixed with the
    // session number.
    if (const auto read = ReadAnswers(bytes); !read)
        return xbase::Status(read.status().code(), "session " + std::to_string(sessionId) + ": " + read.status().message());
    return bytes;
}

std::chrono::year_month_day SessionDate(const std::string& stored)
{
    const std::string date = TrimBlanks(stored);
    // A blank stored date is replaced by DateOfBlank before conversion.
    return DbfDateToDate(date.empty() ? DateOfBlank : date);
}

}  // namespace corvala
