/*
 * Converts an attempt to and from the ANSWERS memo layout, and an embedded file to and from its
 * length-prefixed memo. Writing checks each test ID before its record is written and returns a
 * refusal rather than partial bytes. Reading goes through ReadAnswersHeader first, which checks
 * sizes, count, total length and position. That lets ReadAnswers cut each record by offset. Each
 * record gets a reader of its own, so a failure names the record, and every failure comes back as
 * a BadStoredBytes status saying which field and offset.
 */
#include "answers_memo.h"

#include "stored_bytes.h"
#include "xbase/code_page.h"

#include <limits>

namespace corvala {

namespace {

// The byte of a true flag; readFlag accepts only this or 0.
constexpr std::uint8_t Yes = 0xFF;
// Larger sizes than these are not a later layout but damage.
constexpr std::int32_t LargestHeaderSize = 4096;
constexpr std::int32_t LargestRecordSize = 4096;

std::uint8_t flagByte(bool value)
{
    return value ? Yes : 0;
}

// A flag byte: 0xFF or 0; anything else marks the reader failed.
bool readFlag(StoredBytesReader& reader, std::string_view field)
{
    // Taken before the read, so the message gives the flag's own offset.
    const std::size_t at = reader.position();
    const std::uint8_t value = reader.u8(field);
    if (value != 0 && value != Yes)
        reader.fail(std::string(field) + " at offset " + std::to_string(at) + " is " + std::to_string(value) +
                    ", not 0 or 255");
    // A bad byte reads as false; callers learn of it from the reader's failed state.
    return value == Yes;
}

StoredAnswer readRecord(StoredBytesReader& reader, std::size_t index)
{
    // Messages number records from 1: index 0 reads "record 1: ".
    const std::string which = "record " + std::to_string(index + 1) + ": ";
    StoredAnswer answer;
    answer.Id = reader.s32(which + "question ID");
    const std::size_t lengthAt = reader.position();
    const std::uint8_t length = reader.u8(which + "test ID length");
    if (length > StoredTestIdLength)
        reader.fail(which + "test ID length at offset " + std::to_string(lengthAt) + " is " + std::to_string(length) +
                    ", more than 12");
    const std::string stored = reader.bytes(StoredTestIdLength, which + "test ID");
    // Reading goes on after a bad length, but the min keeps the substring within the stored bytes;
    // only the first length bytes are decoded and the padding after them is dropped.
    answer.TestId = xbase::CodePage::windowsAnsi().decode(std::string_view(stored).substr(0, std::min<std::size_t>(length, stored.size())));
    answer.Correct = readFlag(reader, which + "correct flag");
    answer.Presented = readFlag(reader, which + "presented flag");
    answer.Answered = readFlag(reader, which + "answered flag");
    answer.Marked = readFlag(reader, which + "marked flag");
    // A record larger than 28 bytes has its remaining bytes left unread, since ReadAnswers hands
    // each record a slice of exactly its record size.
    reader.skip(3, which + "reserved bytes");
    answer.Response = reader.s32(which + "response");
    return answer;
}

xbase::Status refused(const std::string& message)
{
    return xbase::Status(BadStoredBytes, message);
}

}  // namespace

xbase::Result<std::string> WriteAnswers(const StoredAttempt& attempt)
{
    // Keeps the count storable as a 32-bit integer and the record bytes within its range: at most
    // 2147483647 / 28 = 76695844 questions.
    if (attempt.Answers.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / AnswersRecordSize))
        return refused("an attempt of " + std::to_string(attempt.Answers.size()) + " questions is too long to store");
    StoredBytesWriter writer;
    writer.s32(AnswersHeaderSize);
    writer.s32(AnswersRecordSize);
    writer.s32(static_cast<std::int32_t>(attempt.Answers.size()));
    writer.u8(flagByte(attempt.Complete));
    // 4 + 4 + 4 + 1 + 3 + 4 = 20 bytes, the header size written above.
    writer.zeros(3);
    writer.s32(attempt.Position);
    for (const StoredAnswer& answer : attempt.Answers) {
        char32_t refusedCharacter = 0;
        const auto testId = xbase::CodePage::windowsAnsi().encode(answer.TestId, &refusedCharacter);
        // Encoding yields nothing when a character has no Windows-1252 form, and sets
        // refusedCharacter to it.
        if (!testId)
            return refused("the test ID \"" + answer.TestId + "\" has " + xbase::DescribeCharacter(refusedCharacter) +
                           ", which Windows-1252 lacks");
        // The limit is on encoded bytes, not on characters of the string.
        if (testId->size() > StoredTestIdLength)
            return refused("the test ID \"" + answer.TestId + "\" is longer than 12 characters");
        writer.s32(answer.Id);
        writer.u8(static_cast<std::uint8_t>(testId->size()));
        writer.bytes(*testId);
        // Padding fills the slot, so every record is 4 + 1 + 12 + 1 × 4 + 3 + 4 = 28 bytes.
        writer.zeros(StoredTestIdLength - testId->size());
        writer.u8(flagByte(answer.Correct));
        writer.u8(flagByte(answer.Presented));
        writer.u8(flagByte(answer.Answered));
        writer.u8(flagByte(answer.Marked));
        writer.zeros(3);
        writer.s32(answer.Response);
    }
    return writer.take();
}

xbase::Result<StoredAnswersHeader> ReadAnswersHeader(std::string_view bytes)
{
    StoredBytesReader header(bytes, "the answers memo");
    StoredAnswersHeader read;
    read.HeaderSize = header.s32("header size");
    read.RecordSize = header.s32("record size");
    read.Count = header.s32("record count");
    read.Complete = readFlag(header, "complete flag");
    header.skip(3, "reserved header bytes");
    read.Position = header.s32("position");
    // A short read fails the reader; its status is returned before any range check looks at
    // half-read values.
    if (header.failed())
        return header.status();
    // Larger sizes are accepted, so a memo with a later, longer layout is still read.
    if (read.HeaderSize < AnswersHeaderSize || read.HeaderSize > LargestHeaderSize)
        return refused("the answers memo gives a header size of " + std::to_string(read.HeaderSize));
    if (read.RecordSize < AnswersRecordSize || read.RecordSize > LargestRecordSize)
        return refused("the answers memo gives a record size of " + std::to_string(read.RecordSize));
    if (read.Count < 0)
        return refused("the answers memo gives a record count of " + std::to_string(read.Count));
    // Computed in 64 bits so count × record size cannot overflow; header 20, count 2, size 28
    // needs exactly 76 bytes.
    const std::uint64_t expected = static_cast<std::uint64_t>(read.HeaderSize) +
                                   static_cast<std::uint64_t>(read.Count) * static_cast<std::uint64_t>(read.RecordSize);
    if (bytes.size() != expected)
        return refused("the answers memo is " + std::to_string(bytes.size()) + " bytes long, but its header gives " +
                       std::to_string(read.Count) + " records of " + std::to_string(read.RecordSize) +
                       " bytes after " + std::to_string(read.HeaderSize) + " header bytes (" +
                       std::to_string(expected) + " bytes)");
    // -1 marks a finished attempt; any other position must index a record, so with a count of 0
    // only -1 passes.
    if (read.Position < -1 || read.Position >= read.Count)
        return refused("the answers memo gives position " + std::to_string(read.Position) + " among " +
                       std::to_string(read.Count) + " questions");
    return read;
}

xbase::Result<StoredAttempt> ReadAnswers(std::string_view bytes)
{
    const auto header = ReadAnswersHeader(bytes);
    if (!header)
        return header.status();
    const std::int32_t headerSize = header->HeaderSize;
    const std::int32_t recordSize = header->RecordSize;
    const std::int32_t count = header->Count;
    StoredAttempt attempt;
    attempt.Complete = header->Complete;
    attempt.Position = header->Position;

    // The exact length check above bounds the count by the bytes present, so this reserve cannot
    // be huge.
    attempt.Answers.reserve(static_cast<std::size_t>(count));
    for (std::int32_t index = 0; index < count; ++index) {
        // Always inside the bytes, given the exact length check: index 1 with header 20 and size
        // 28 starts at 48.
        const std::size_t offset =
            static_cast<std::size_t>(headerSize) + static_cast<std::size_t>(index) * static_cast<std::size_t>(recordSize);
        StoredBytesReader record(bytes.substr(offset, static_cast<std::size_t>(recordSize)),
                                 "record " + std::to_string(index + 1) + " of the answers memo");
        attempt.Answers.push_back(readRecord(record, static_cast<std::size_t>(index)));
        // A failed record is pushed first, but the refusal then discards the whole attempt.
        if (record.failed())
            return refused("the answers memo: " + record.error());
    }
    return attempt;
}

xbase::Result<std::string> EncodeEmbeddedFile(std::string_view file)
{
    // The length prefix is a signed 32-bit integer.
    if (file.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return refused("an embedded file of " + std::to_string(file.size()) + " bytes is too large to store");
    StoredBytesWriter writer;
    writer.s32(static_cast<std::int32_t>(file.size()));
    writer.bytes(file);
    return writer.take();
}

xbase::Result<std::string> DecodeEmbeddedFile(std::string_view memo)
{
    if (memo.empty())
        return std::string();
    StoredBytesReader reader(memo, "the embedded file memo");
    // A negative stored length becomes a large unsigned one (-1 gives 4294967295) and fails the
    // comparison below.
    const std::uint32_t length = static_cast<std::uint32_t>(reader.s32("file length"));
    if (reader.failed())
        return reader.status();
    if (reader.remaining() != length)
        return refused("the embedded file memo gives a file of " + std::to_string(length) + " bytes, but holds " +
                       std::to_string(reader.remaining()));
    // With remaining equal to length, this reads exactly the rest of the memo.
    return reader.bytes(length, "file data");
}

}  // namespace corvala
