#pragma once

#include "support/fuzz_input.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace corvala::fuzz {

// The steps of a table script. Each step is a field index byte, the step byte (taken modulo
// StepCount), then the step's own bytes.
enum class TableStep : std::uint8_t {
    Go,                // record index byte
    Skip,              // signed count byte
    Assign,            // short text: length byte, bytes
    MemoAssign,        // short text
    MemoAssignBinary,  // 4-byte length, bytes
    AssignNumber,      // 4-byte signed hundredths
    AssignLong,        // 4-byte signed value
    AppendBlank,
    Delete,
    Recall,
    Unlock,
    Pack,
    MemoCompress,
    Zap,               // first record index byte, count byte
    Seek,              // tag index byte, short text
    Bottom,
    StepCount
};

// The files of a table at the start of a table input: the .dbf file, then the .fpt file, each
// a block. What follows them is the script of changes.
struct TableFiles {
    std::string dbf;
    std::string fpt;

    static TableFiles take(FuzzInput& input)
    {
        TableFiles files;
        files.dbf = input.takeBlock();
        files.fpt = input.takeBlock();
        return files;
    }

    // The input of these files followed by the script.
    std::string input(std::string_view script) const
    {
        std::string bytes;
        AppendBlock(bytes, dbf);
        AppendBlock(bytes, fpt);
        bytes += script;
        return bytes;
    }
};

}  // namespace corvala::fuzz
