#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvala::xbase {

// The value of N and F field text: right-aligned decimal digits with an optional sign and
// decimal point; blank text, or text that is not a number, is 0.
double ParseNumber(std::string_view text);

// The number as N or F field text of the width with the given decimals, right-aligned (width 0:
// as wide as it needs); nothing when it is too wide for the field or not finite.
std::optional<std::string> FormatNumber(double value, unsigned width, unsigned decimals);

// The text cut to the width and blank-padded on the right.
std::string PadRight(std::string_view text, std::size_t width);

// The block number a memo field holds: 0 when it is blank; nothing when it is not a number.
std::optional<std::uint32_t> MemoBlockNumber(std::string_view fieldText);

// Text without its leading blanks.
std::string_view TrimLeadingBlanks(std::string_view text);

// Text without its trailing blanks.
std::string_view WithoutTrailingBlanks(std::string_view text);

// ASCII comparison without regard to letter case, as xBase matches field and tag names.
bool SameName(std::string_view a, std::string_view b);

}  // namespace corvala::xbase
