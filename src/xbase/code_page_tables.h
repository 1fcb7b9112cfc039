#pragma once

#include <array>
#include <cstdint>

namespace corvala::xbase {

// A single-byte code page: its number and the characters of its bytes 0x80 to 0xFF.
struct CodePageTable {
    int number;
    std::array<char16_t, 128> upper;
};

// Every code page the engine reads and writes.
extern const std::array<const CodePageTable*, 16> CodePageTables;

}  // namespace corvala::xbase
