#pragma once

#include "xbase/status.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvala {

// Reads little-endian values from a bounded run of stored bytes (a memo of a table). A read that
// would pass the end reads nothing, gives zero or empty text and marks the reader failed with a
// message naming the field and the run; the first failure is kept and later reads do nothing.
class StoredBytesReader {
public:
    // `region` names the run in messages, such as "the ANSWERS memo".
    StoredBytesReader(std::string_view bytes, std::string region);

    std::uint8_t u8(std::string_view field);
    std::int32_t s32(std::string_view field);
    std::string bytes(std::size_t count, std::string_view field);
    void skip(std::size_t count, std::string_view field);

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return failed() ? 0 : bytes_.size() - position_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // Marks the reader failed (an earlier failure is kept).
    void fail(std::string message);
    // Success, or the first failure as a corrupt-data status.
    xbase::Status status() const;

private:
    const char* take(std::size_t count, std::string_view field);

    std::string_view bytes_;
    std::string region_;
    std::size_t position_ = 0;
    std::string error_;
};

// Appends little-endian values to a byte string.
class StoredBytesWriter {
public:
    void u8(std::uint8_t value) { data_.push_back(static_cast<char>(value)); }
    void s32(std::int32_t value);
    void bytes(std::string_view value) { data_.append(value); }
    void zeros(std::size_t count) { data_.append(count, '\0'); }

    const std::string& data() const { return data_; }
    std::string take() { return std::move(data_); }

private:
    std::string data_;
};

// The error code of a stored blob that does not have the layout its readers expect.
inline constexpr int BadStoredBytes = -210;

}  // namespace corvala
