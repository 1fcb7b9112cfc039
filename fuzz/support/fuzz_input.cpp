/*
 * Implements FuzzInput on a string_view that shrinks from the front. Every take goes through
 * takeBytes, which cuts a request to what is left, so reads past the end give empty views and,
 * through takeByte, zeros. AppendBlock writes the length-first block that takeBlock reads back.
 */
#include "fuzz_input.h"

#include <algorithm>

namespace corvala::fuzz {

std::uint8_t FuzzInput::takeByte()
{
    const std::string_view byte = takeBytes(1);
    return byte.empty() ? 0 : static_cast<std::uint8_t>(byte.front());
}

std::uint32_t FuzzInput::takeUint32()
{
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= static_cast<std::uint32_t>(takeByte()) << shift;
    return value;
}

std::size_t FuzzInput::takeIndex(std::size_t bound)
{
    if (bound == 0)
        return 0;
    // Over 256, a second byte widens the value before the modulo: with bound 300, bytes 1 and 44
    // give 300 % 300 = 0.
    std::size_t value = takeByte();
    if (bound > 256)
        value = value << 8 | takeByte();
    return value % bound;
}

std::string_view FuzzInput::takeBytes(std::size_t count)
{
    const std::string_view taken = bytes_.substr(0, std::min(count, bytes_.size()));
    bytes_.remove_prefix(taken.size());
    return taken;
}

std::string_view FuzzInput::takeBlock()
{
    return takeBytes(takeUint32());
}

std::string_view FuzzInput::takeShortText(std::size_t maxLength)
{
    // A length byte of 200 with maxLength 10 asks for 200 % 11 = 2 bytes.
    return takeBytes(takeByte() % (maxLength + 1));
}

std::string_view FuzzInput::takeRest()
{
    return takeBytes(bytes_.size());
}

void AppendBlock(std::string& input, std::string_view block)
{
    auto length = static_cast<std::uint32_t>(block.size());
    for (int i = 0; i < 4; ++i, length >>= 8)
        input.push_back(static_cast<char>(length & 0xFF));
    input.append(block);
}

}  // namespace corvala::fuzz
