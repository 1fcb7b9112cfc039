#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace corvala::seats {

// The whole text as a number of zero or more, as the programs' options give counts and times;
// nothing for any other text.
template <typename Number>
std::optional<Number> OptionNumber(std::string_view text)
{
    Number number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < 0)
        return std::nullopt;
    return number;
}

}  // namespace corvala::seats
