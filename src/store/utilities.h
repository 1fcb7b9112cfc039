#pragma once

#include <chrono>
#include <cstdint>
#include <iterator>
#include <list>
#include <string>
#include <string_view>

namespace corvala {

// The date an empty or unreadable date field stands for (30 December 1899, day 0 of the
// stored date arithmetic).
inline constexpr std::chrono::year_month_day ZeroDate{std::chrono::year{1899}, std::chrono::month{12},
                                                      std::chrono::day{30}};

// The date of a D field's YYYYMMDD text (trailing blanks removed). Text of any other length, or
// eight characters that are not a calendar date, give ZeroDate. Independent of the user's
// regional settings.
std::chrono::year_month_day DbfDateToDate(std::string_view text);

// Text without trailing space characters; other white space stays.
std::string TrimTrailingBlanks(std::string_view text);
// Text without leading and trailing space characters.
std::string TrimBlanks(std::string_view text);
// Text with `fill` put in front until it is at least `width` (0..255) long.
std::string PadLeft(std::string_view text, int width, char fill);

// Round to the nearest integer, halves to the even neighbour, in extended precision.
std::int64_t RoundHalfEven(long double value);

// percent/100 × total, rounded.
std::int64_t PercentOf(long double percent, long double total);
// part/total × 100, rounded; 0 when total is 0.
std::int64_t PercentageOf(long double total, long double part);
// percent/100 × count × (1000/count) × (width/1000), rounded; 0 when count is 0.
std::int64_t PercentWidth(long double percent, long double count, long double width);
// 1000/count × value, rounded; 0 when count is 0.
std::int64_t ScaleTo1000(long double count, long double value);

// The incomplete test items of the item review: a list of positions with a cursor that walks
// it and never moves past either end.
class ItemList {
public:
    ItemList() = default;
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;

    // Empties the list and forgets the cursor.
    void Init();
    // Frees every node. The cursor is forgotten as well, so Next and Prev give 0 until First.
    void Clear();
    // Links the value after the tail; false when memory for it cannot be had.
    bool Append(std::int32_t value);
    // Cursor to the head; its value, 0 when the list is empty.
    std::int32_t First();
    // Cursor to the next (previous) node when there is one; the cursor's value, 0 without one.
    std::int32_t Next();
    std::int32_t Prev();

    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    // Whether the cursor stands on the head (the tail); false without a cursor.
    bool AtFirst() const { return cursor_ != items_.end() && cursor_ == items_.begin(); }
    bool AtLast() const { return cursor_ != items_.end() && std::next(cursor_) == items_.end(); }

private:
    std::int32_t cursorValue() const;

    std::list<std::int32_t> items_;
    std::list<std::int32_t>::iterator cursor_ = items_.end();
};

}  // namespace corvala
