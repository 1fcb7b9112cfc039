/*
 * Implements the little-endian reader and writer for simulation files. ByteReader hands out values
 * through take, which checks the bounds and advances the position. Once error_ is set, every call
 * returns zero or empty, so a caller can read a whole record and test failed() once at the end.
 * part cuts out a sub-reader for a nested record, and that sub-reader inherits any failure.
 * ByteWriter appends to a QByteArray and can patch a two-byte field later, once its value is
 * known.
 */
#include "byte_io.h"

#include <algorithm>

namespace corvala::dqf {

ByteReader::ByteReader(std::span<const std::uint8_t> bytes, std::string region)
    : bytes_(bytes), region_(std::move(region))
{
}

const std::uint8_t* ByteReader::take(std::size_t count, std::string_view field)
{
    if (failed())
        return nullptr;
    // Comparing against the remaining size means a huge count cannot overflow position_ + count.
    // position_ never exceeds the span size, so the subtraction never wraps.
    if (count > bytes_.size() - position_) {
        fail(std::string(field) + " runs past the end of " + region_);
        return nullptr;
    }
    const std::uint8_t* start = bytes_.data() + position_;
    position_ += count;
    return start;
}

std::uint8_t ByteReader::u8(std::string_view field)
{
    const std::uint8_t* p = take(1, field);
    return p ? p[0] : 0;
}

std::uint16_t ByteReader::u16(std::string_view field)
{
    const std::uint8_t* p = take(2, field);
    // The low byte comes first: the bytes 0x34 0x12 give 0x1234.
    return p ? static_cast<std::uint16_t>(p[0] | p[1] << 8) : 0;
}

std::uint32_t ByteReader::u32(std::string_view field)
{
    const std::uint8_t* p = take(4, field);
    if (!p)
        return 0;
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::string ByteReader::text(std::string_view field)
{
    if (failed())
        return {};
    const auto rest = bytes_.subspan(position_);
    const auto end = std::find(rest.begin(), rest.end(), std::uint8_t{0});
    // A missing terminator fails the read instead of taking the rest of the run as the text.
    if (end == rest.end()) {
        fail(std::string(field) + " has no end within " + region_);
        return {};
    }
    std::string value(rest.begin(), end);
    // The + 1 steps over the zero byte as well, so the next read starts after it.
    position_ += value.size() + 1;
    return value;
}

QByteArray ByteReader::bytes(std::size_t count, std::string_view field)
{
    const std::uint8_t* p = take(count, field);
    return p ? QByteArray(reinterpret_cast<const char*>(p), static_cast<qsizetype>(count)) : QByteArray();
}

void ByteReader::skip(std::size_t count, std::string_view field)
{
    take(count, field);
}

ByteReader ByteReader::part(std::size_t count, std::string_view field, std::string region)
{
    const std::uint8_t* p = take(count, field);
    // When take fails, the part is empty and is marked failed with the parent's message, so every
    // read from it does nothing.
    ByteReader part(p ? std::span<const std::uint8_t>(p, count) : std::span<const std::uint8_t>(), std::move(region));
    if (!p)
        part.fail(error_);
    return part;
}

void ByteReader::fail(std::string message)
{
    // Only the first message is kept, so the error names the earliest field that ran short.
    if (!failed())
        error_ = std::move(message);
}

void ByteWriter::u16(std::uint16_t value)
{
    u8(static_cast<std::uint8_t>(value));
    u8(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::u32(std::uint32_t value)
{
    // Two little-endian halves keep the byte order: 0x12345678 is written as 78 56 34 12.
    u16(static_cast<std::uint16_t>(value));
    u16(static_cast<std::uint16_t>(value >> 16));
}

void ByteWriter::text(const std::string& value)
{
    data_.append(value.data(), static_cast<qsizetype>(value.size()));
    u8(0);
}

void ByteWriter::patchU16(std::size_t offset, std::uint16_t value)
{
    // There is no bounds check here, so offset + 1 must lie inside bytes that were already
    // written.
    data_[static_cast<qsizetype>(offset)] = static_cast<char>(value);
    data_[static_cast<qsizetype>(offset + 1)] = static_cast<char>(value >> 8);
}

}  // namespace corvala::dqf
