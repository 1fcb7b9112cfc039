#pragma once

#include <QByteArray>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace corvala::dqf {

// Reads little-endian values from a bounded run of bytes. A read that would pass the end reads
// nothing, returns zero or empty, and marks the reader failed with a message naming the field and
// the run; the first failure is kept and every later read does nothing.
class ByteReader {
public:
    // `region` names the run in messages, such as "the zone record".
    ByteReader(std::span<const std::uint8_t> bytes, std::string region);

    std::uint8_t u8(std::string_view field);
    std::uint16_t u16(std::string_view field);
    std::uint32_t u32(std::string_view field);
    std::int32_t s32(std::string_view field) { return static_cast<std::int32_t>(u32(field)); }
    // 8-bit characters up to a zero byte, which is consumed.
    std::string text(std::string_view field);
    QByteArray bytes(std::size_t count, std::string_view field);
    void skip(std::size_t count, std::string_view field);

    // The run from the current position on, `count` bytes long, as a reader of its own; the
    // current position moves past it. Fails like a read when the run is shorter.
    ByteReader part(std::size_t count, std::string_view field, std::string region);

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return failed() ? 0 : bytes_.size() - position_; }
    std::span<const std::uint8_t> consumed() const { return bytes_.first(position_); }

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // Marks the reader failed (keeping an earlier failure).
    void fail(std::string message);

private:
    const std::uint8_t* take(std::size_t count, std::string_view field);

    std::span<const std::uint8_t> bytes_;
    std::string region_;
    std::size_t position_ = 0;
    std::string error_;
};

// Appends little-endian values to a growing buffer.
class ByteWriter {
public:
    void u8(std::uint8_t value) { data_.append(static_cast<char>(value)); }
    void u16(std::uint16_t value);
    void u32(std::uint32_t value);
    void s32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    // The characters and a terminating zero byte.
    void text(const std::string& value);
    void bytes(const QByteArray& value) { data_.append(value); }
    void zeros(std::size_t count) { data_.append(static_cast<qsizetype>(count), '\0'); }

    // Overwrites two bytes written earlier.
    void patchU16(std::size_t offset, std::uint16_t value);

    std::size_t size() const { return static_cast<std::size_t>(data_.size()); }
    const QByteArray& data() const { return data_; }

private:
    QByteArray data_;
};

inline std::span<const std::uint8_t> AsBytes(const QByteArray& data)
{
    return {reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())};
}

}  // namespace corvala::dqf
