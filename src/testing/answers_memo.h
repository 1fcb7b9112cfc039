#pragma once

#include "xbase/status.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvala {

// One question of an attempt as the ANSWERS memo of its session keeps it.
struct StoredAnswer {
    std::int32_t Id = 0;
    std::string TestId;  // the test's PRODID as stored, blank-padded to 10 characters
    bool Correct = false;
    bool Presented = false;
    bool Answered = false;
    bool Marked = false;
    std::int32_t Response = 0;

    bool operator==(const StoredAnswer&) const = default;
};

// The responses of an attempt: finished, or bookmarked at a position of its question list.
struct StoredAttempt {
    bool Complete = false;
    std::int32_t Position = -1;  // 0-based; -1 when complete
    std::vector<StoredAnswer> Answers;

    bool operator==(const StoredAttempt&) const = default;
};

// The layout of the ANSWERS memo: a 20-byte header (header size, record size, record count,
// complete flag 0xFF or 0 and three reserved bytes, position), then one 28-byte record per
// question (ID, the test ID as a length byte and 12 characters, the flags correct, presented,
// answered and marked as 0xFF or 0, three reserved bytes, the response). Integers are 32-bit
// little-endian; the test ID is stored in Windows-1252.
inline constexpr std::int32_t AnswersHeaderSize = 20;
inline constexpr std::int32_t AnswersRecordSize = 28;
inline constexpr std::size_t StoredTestIdLength = 12;

// The memo bytes of the attempt, exactly 20 + 28 × N long. A test ID longer than 12 bytes in
// Windows-1252, or with a character that code page lacks, is refused.
xbase::Result<std::string> WriteAnswers(const StoredAttempt& attempt);

// The header of the memo bytes, checked against their length: whether the attempt was finished,
// where it was bookmarked and how many questions it holds, without reading the questions.
struct StoredAnswersHeader {
    bool Complete = false;
    std::int32_t Position = -1;
    std::int32_t Count = 0;
    std::int32_t HeaderSize = 0;
    std::int32_t RecordSize = 0;
};
xbase::Result<StoredAnswersHeader> ReadAnswersHeader(std::string_view bytes);

// The attempt of the memo bytes. Sizes come from the header (larger ones than ours are read,
// their extra bytes passed over). A memo shorter or longer than its header says, with a size,
// count, flag, length byte or position out of its range, is refused with a message saying where.
xbase::Result<StoredAttempt> ReadAnswers(std::string_view bytes);

// The memo bytes of an embedded file (GRAPHICDT): its length as 32-bit little-endian, then the
// file's bytes. Files of 2 GiB and more are refused.
xbase::Result<std::string> EncodeEmbeddedFile(std::string_view file);
// The file of GRAPHICDT memo bytes; an empty memo holds no file (empty result). A memo whose
// length does not match the bytes after it is refused.
xbase::Result<std::string> DecodeEmbeddedFile(std::string_view memo);

}  // namespace corvala
