/*
 * The reader walks a view of the bytes with a position, and every read goes through take, which
 * checks the bounds and keeps the first failure. After a failure, every read returns zero or empty
 * text and leaves the position unchanged. The writer appends the same little-endian layout, so a
 * value written with s32 reads back equal.
 */
#include "stored_bytes.h"

#include <cstring>

namespace corvala {

StoredBytesReader::StoredBytesReader(std::string_view bytes, std::string region)
    : bytes_(bytes), region_(std::move(region))
{
}

void StoredBytesReader::fail(std::string message)
{
    if (error_.empty())
        error_ = std::move(message);
}

xbase::Status StoredBytesReader::status() const
{
    return failed() ? xbase::Status(BadStoredBytes, error_) : xbase::Status();
}

const char* StoredBytesReader::take(std::size_t count, std::string_view field)
{
    if (failed())
        return nullptr;
    // position_ never passes the size, so this subtraction cannot wrap, and comparing this way
    // avoids overflow in position_ plus count.
    if (count > bytes_.size() - position_) {
        fail(std::string(field) + " needs " + std::to_string(count) + " bytes at offset " + std::to_string(position_) +
             ", but " + region_ + " is " + std::to_string(bytes_.size()) + " bytes long");
        return nullptr;
    }
    const char* start = bytes_.data() + position_;
    position_ += count;
    return start;
}

std::uint8_t StoredBytesReader::u8(std::string_view field)
{
    const char* at = take(1, field);
    return at ? static_cast<std::uint8_t>(*at) : 0;
}

std::int32_t StoredBytesReader::s32(std::string_view field)
{
    const char* at = take(4, field);
    if (!at)
        return 0;
    std::uint32_t value = 0;
    // Bytes are folded from the highest address down: 01 00 00 00 gives 1, and FF FF FF FF gives
    // -1 after the cast.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(at[i]);
    return static_cast<std::int32_t>(value);
}

std::string StoredBytesReader::bytes(std::size_t count, std::string_view field)
{
    const char* at = take(count, field);
    return at ? std::string(at, count) : std::string();
}

void StoredBytesReader::skip(std::size_t count, std::string_view field)
{
    take(count, field);
}

void StoredBytesWriter::s32(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    // The lowest byte comes first: 258 is written as 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        data_.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

}  // namespace corvala
