/*
 * Tests the byte layout of stored answers. WriteAnswers must give exactly the bytes laid out by
 * hand, ReadAnswers must give back the same attempt, and damaged memos must be refused with a
 * reason. EncodeEmbeddedFile and DecodeEmbeddedFile are checked for their 4-byte length prefix and
 * for refusing memos whose length does not match.
 */
#include "status_checks.h"
#include "testing/answers_memo.h"

#include <gtest/gtest.h>

#include <string>

namespace corvala {
namespace {

using corvala::testing::Ok;

// Each value is cut to one char, so 0xFF gives the byte 255.
std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int value : values)
        out.push_back(static_cast<char>(value));
    return out;
}

// A bookmarked attempt of test "AB" at its second question: a true/false question answered
// "False" rightly, a single choice left unanswered and marked, a multiple choice with answers
// 1 and 3, and a simulation done rightly.
StoredAttempt sampleAttempt()
{
    return StoredAttempt{false,
                         1,
                         {{7, "AB        ", true, true, true, false, 1},
                          {3, "AB        ", false, true, false, true, 0},
                          {12, "AB        ", false, false, true, false, 5},
                          {4, "AB        ", true, true, true, false, 0}}};
}

// The same attempt laid out by hand.
std::string sampleBytes()
{
    // The test ID is a length byte of 10, then twelve bytes of text padded with zeros.
    const std::string testId = bytes({10, 'A', 'B', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0, 0});
    // The 20-byte header holds header size 20, record size 28, record count 4, complete flag 0 and
    // position 1, each as 4 bytes little-endian.
    std::string memo = bytes({20, 0, 0, 0, 28, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    // Each 28-byte record holds a 4-byte number, the 13-byte test ID, four flag bytes (0xFF for
    // true), three zero bytes and a 4-byte number.
    memo += bytes({7, 0, 0, 0}) + testId + bytes({0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0});
    memo += bytes({3, 0, 0, 0}) + testId + bytes({0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0});
    memo += bytes({12, 0, 0, 0}) + testId + bytes({0, 0, 0xFF, 0, 0, 0, 0, 5, 0, 0, 0});
    memo += bytes({4, 0, 0, 0}) + testId + bytes({0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0});
    return memo;
}

TEST(AnswersMemo, EachQuestionTypeIsWrittenByteExactAndReadBack)
{
    const auto written = WriteAnswers(sampleAttempt());
    ASSERT_TRUE(Ok(written));
    EXPECT_EQ(*written, sampleBytes());
    const auto read = ReadAnswers(*written);
    ASSERT_TRUE(Ok(read));
    EXPECT_EQ(*read, sampleAttempt());

    // A finished attempt of three questions: 104 bytes, flag 0xFF, position -1.
    StoredAttempt finished{true, -1, {{1, "AB        "}, {2, "AB        "}, {3, "AB        "}}};
    const auto done = WriteAnswers(finished);
    ASSERT_TRUE(Ok(done));
    EXPECT_EQ(done->size(), 104u);
    // Bytes 8 to 19 hold count 3, the flag 0xFF in its first byte, and position -1 as FF FF FF FF;
    // the total is 20 + 3 × 28 = 104.
    EXPECT_EQ(done->substr(8, 12), bytes({3, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(*ReadAnswers(*done), finished);
}

TEST(AnswersMemo, LargerSizesOfTheHeaderAreRead)
{
    // Header of 24 bytes and records of 32: the extra bytes are passed over.
    StoredAttempt attempt = sampleAttempt();
    attempt.Answers.resize(1);
    attempt.Position = 0;
    // substr(20) drops the 20-byte header and leaves the single 28-byte record.
    const std::string record = WriteAnswers(attempt)->substr(20);
    // Count 1, flag 0 and position 0, then 4 filler bytes the reader must skip; the record also
    // gets 4 more bytes after it to fill 32.
    std::string memo = bytes({24, 0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9});
    memo += record + bytes({9, 9, 9, 9});
    const auto read = ReadAnswers(memo);
    ASSERT_TRUE(Ok(read));
    EXPECT_EQ(*read, attempt);
}

TEST(AnswersMemo, DamagedMemosAreRefusedWithTheReason)
{
    const std::string good = sampleBytes();
    // A copy of the good memo with the byte at `offset` set to `value`.
    const auto with = [&](std::size_t offset, int value) {
        std::string memo = good;
        memo[offset] = static_cast<char>(value);
        return memo;
    };
    // The offsets follow the header layout. Byte 11 set to 0x80 makes the count 0x80000004, which
    // is negative. Byte 10 set to 0x7F makes it 0x007F0004, far more records than the memo holds.
    // Offset 24 is the first record's length byte, and 20 + 28 + 19 is the third flag of the
    // second record. Nineteen bytes end inside the position field.
    const struct {
        const char* name;
        std::string memo;
        const char* reason;
    } cases[] = {
        {"empty", "", "header size needs 4 bytes"},
        {"shorter than its header", good.substr(0, 19), "position needs 4 bytes"},
        {"a record cut short", good.substr(0, good.size() - 1), "bytes long, but its header gives 4 records"},
        {"a byte too many", good + "x", "bytes long, but its header gives 4 records"},
        {"header size too small", with(0, 16), "header size of 16"},
        {"record size too small", with(4, 27), "record size of 27"},
        {"negative count", with(11, 0x80), "record count of -"},
        {"huge count", with(10, 0x7F), "bytes long, but its header gives"},
        {"complete flag garbled", with(12, 1), "complete flag at offset 12 is 1"},
        {"position past the end", with(16, 4), "position 4 among 4"},
        {"test ID length over 12", with(24, 13), "record 1: test ID length at offset 4 is 13"},
        {"answered flag garbled", with(20 + 28 + 19, 0x7F), "record 2: answered flag at offset 19 is 127"},
    };
    for (const auto& damaged : cases) {
        const auto read = ReadAnswers(damaged.memo);
        ASSERT_FALSE(read.ok()) << damaged.name;
        // Every refusal carries the same code, -210, plus a message naming the fault.
        EXPECT_EQ(read.status().code(), -210) << damaged.name;
        EXPECT_NE(read.status().message().find(damaged.reason), std::string::npos)
            << damaged.name << ": " << read.status().message();
    }
}

TEST(AnswersMemo, TestIdsTheRecordCannotHoldAreRefused)
{
    // Thirteen characters do not fit the 12 bytes a test ID has.
    StoredAttempt attempt{true, -1, {{1, "ABCDEFGHIJKLM"}}};
    EXPECT_FALSE(WriteAnswers(attempt).ok());
    attempt.Answers[0].TestId = "Ω";
    EXPECT_NE(WriteAnswers(attempt).status().message().find("Windows-1252"), std::string::npos);
    attempt.Answers[0].TestId = "Café";  // one byte per character in the record
    const auto written = WriteAnswers(attempt);
    ASSERT_TRUE(Ok(written));
    // Offset 24 is the first record's length byte, after its 4-byte number: 4, then é as the
    // single byte 0xE9.
    EXPECT_EQ(written->substr(24, 5), bytes({4, 'C', 'a', 'f', 0xE9}));
    // Reading converts the text back, so it returns as "Café".
    EXPECT_EQ(ReadAnswers(*written)->Answers[0].TestId, "Café");
}

TEST(EmbeddedFileMemo, LengthPrefixedAndCheckedOnReading)
{
    const std::string file(1000, '\x5A');
    const auto memo = EncodeEmbeddedFile(file);
    ASSERT_TRUE(Ok(memo));
    EXPECT_EQ(memo->size(), 1004u);
    // 1000 is 0x03E8, written low byte first.
    EXPECT_EQ(memo->substr(0, 4), bytes({0xE8, 0x03, 0, 0}));
    EXPECT_EQ(*DecodeEmbeddedFile(*memo), file);
    // An empty memo decodes to an empty file, not an error.
    EXPECT_EQ(*DecodeEmbeddedFile(""), "");
    // Refused: a prefix cut to 3 bytes, a file one byte short, one byte too many, and a length of
    // 0xFFFFFFFF followed by a single byte.
    for (const std::string& damaged : {memo->substr(0, 3), memo->substr(0, 1003), *memo + "x",
                                       bytes({0xFF, 0xFF, 0xFF, 0xFF, 1})})
        EXPECT_EQ(DecodeEmbeddedFile(damaged).status().code(), -210) << damaged.size();
}

}  // namespace
}  // namespace corvala
