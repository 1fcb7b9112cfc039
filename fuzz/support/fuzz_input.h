#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reading a fuzz input piece by piece. Every take succeeds: past the end an input gives zeros
// and empty text, so a harness never needs to check how much is left before it asks.
namespace corvala::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size) {}
    explicit FuzzInput(std::string_view bytes) : bytes_(bytes) {}

    bool empty() const { return bytes_.empty(); }
    std::size_t remaining() const { return bytes_.size(); }

    std::uint8_t takeByte();
    // Four bytes, least significant first.
    std::uint32_t takeUint32();
    // A number in 0..bound-1 from one byte (two for bounds over 256); 0 when bound is 0.
    std::size_t takeIndex(std::size_t bound);
    // Up to `count` bytes.
    std::string_view takeBytes(std::size_t count);
    // A block: its length as a 4-byte number (cut to what is left), then its bytes.
    std::string_view takeBlock();
    // A text of up to maxLength bytes, its length given by the first byte.
    std::string_view takeShortText(std::size_t maxLength);
    std::string_view takeRest();

private:
    std::string_view bytes_;
};

// Appends a block as takeBlock reads it: the 4-byte length, then the bytes.
void AppendBlock(std::string& input, std::string_view block);

}  // namespace corvala::fuzz
