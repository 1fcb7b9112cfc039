/*
 * Helpers for the store: reading D-field date text, trimming and padding blanks, rounded
 * percentage and scale arithmetic, and a list whose cursor stops at both ends. The numeric
 * functions compute in long double and round through RoundHalfEven. In ItemList, a cursor equal to
 * end() means there is no cursor.
 */
#include "utilities.h"

#include <cmath>
#include <new>

namespace corvala {

namespace {

// Empty text counts as all digits; DbfDateToDate checks the length first.
bool allDigits(std::string_view text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

unsigned digitsValue(std::string_view text)
{
    unsigned value = 0;
    for (const char c : text)
        value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

}  // namespace

std::chrono::year_month_day DbfDateToDate(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.size() != 8 || !allDigits(text))
        return ZeroDate;
    const std::chrono::year_month_day date{std::chrono::year{static_cast<int>(digitsValue(text.substr(0, 4)))},
                                           std::chrono::month{digitsValue(text.substr(4, 2))},
                                           std::chrono::day{digitsValue(text.substr(6, 2))}};
    // Eight digits that are no calendar day, such as month 13 or day 31 of a 30-day month, fail
    // ok(). Year 0 is refused too, and both give ZeroDate.
    return date.ok() && date.year() >= std::chrono::year{1} ? date : ZeroDate;
}

std::string TrimTrailingBlanks(std::string_view text)
{
    const auto last = text.find_last_not_of(' ');
    // All-blank or empty text gives an empty string.
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return TrimTrailingBlanks(text.substr(first));
}

std::string PadLeft(std::string_view text, int width, char fill)
{
    // The width is clamped first: -3 becomes 0 and 300 becomes 255. Text already long enough is
    // returned unchanged, never cut.
    const auto wanted = static_cast<std::size_t>(width < 0 ? 0 : width > 255 ? 255 : width);
    if (text.size() >= wanted)
        return std::string(text);
    return std::string(wanted - text.size(), fill) + std::string(text);
}

std::int64_t RoundHalfEven(long double value)
{
    // To the nearest whole number, a tie to the even one, whatever the processor's rounding mode:
    // worked out rather than by switching the mode twice a call, which cost exports a tenth of
    // their time. The fraction is exact for every value a score can take.
    const long double below = std::floor(value);
    const long double fraction = value - below;
    // Worked cases: 2.5 rounds to 2, 3.5 rounds to 4. For -2.5, below is -3 and fmod(-3, 2) is -1,
    // which is not 0, so the result goes up to -2.
    const bool up = fraction > 0.5L || (fraction == 0.5L && std::fmod(below, 2.0L) != 0);
    return static_cast<std::int64_t>(up ? below + 1 : below);
}

std::int64_t PercentOf(long double percent, long double total)
{
    return RoundHalfEven(percent / 100.0L * total);
}

std::int64_t PercentageOf(long double total, long double part)
{
    if (total == 0)
        return 0;
    return RoundHalfEven(part / total * 100.0L);
}

std::int64_t PercentWidth(long double percent, long double count, long double width)
{
    if (count == 0)
        return 0;
    // Apart from the zero guard, count cancels out. For example, 50 percent with count 4 and width
    // 200 gives 0.5 × 4 × 250 × 0.2 = 100.
    return RoundHalfEven(percent / 100.0L * count * (1000.0L / count) * (width / 1000.0L));
}

std::int64_t ScaleTo1000(long double count, long double value)
{
    if (count == 0)
        return 0;
    return RoundHalfEven(1000.0L / count * value);
}

void ItemList::Init()
{
    items_.clear();
    // Setting the cursor to end() means there is no cursor, so cursorValue gives 0 and Next and
    // Prev do not move.
    cursor_ = items_.end();
}

void ItemList::Clear()
{
    Init();
}

bool ItemList::Append(std::int32_t value)
{
    try {
        items_.push_back(value);
    } catch (const std::bad_alloc&) {
        // std::list leaves itself unchanged when push_back throws, so a false return means nothing
        // was appended.
        return false;
    }
    return true;
}

std::int32_t ItemList::cursorValue() const
{
    return cursor_ == items_.end() ? 0 : *cursor_;
}

std::int32_t ItemList::First()
{
    cursor_ = items_.begin();
    return cursorValue();
}

std::int32_t ItemList::Next()
{
    // On the tail the cursor stays put: on [4, 9] with the cursor on 9, Next returns 9 again, not
    // 0.
    if (cursor_ != items_.end() && std::next(cursor_) != items_.end())
        ++cursor_;
    return cursorValue();
}

std::int32_t ItemList::Prev()
{
    // On the head Prev likewise stays and returns the head's value again.
    if (cursor_ != items_.end() && cursor_ != items_.begin())
        --cursor_;
    return cursorValue();
}

}  // namespace corvala
