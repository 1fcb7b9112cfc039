#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The layout of simulation files (".dqf"): a 12-byte header, a GIF image whose frames are the
// screens, then one record of zones per frame. Every version adds to the one before it, so a
// version is described by what it can store.
namespace corvala::dqf {

inline constexpr std::size_t HeaderSize = 12;
inline constexpr std::size_t FrameRecordHeaderSize = 4;
inline constexpr std::size_t MaxRecordLength = 0xFFFF;
inline constexpr std::size_t MaxFrameRecords = 0xFF;
inline constexpr std::size_t MaxZonesPerFrame = 0xFF;
inline constexpr std::int32_t DefaultTimerDelay = 10;

// Where the image block starts: the header's seek origin.
enum class ImageOrigin : std::uint16_t { StartOfFile = 0, AfterHeader = 1, EndOfFile = 2 };

inline constexpr std::array<std::uint16_t, 10> Versions = {0x0101, 0x0102, 0x0103, 0x0104, 0x0105,
                                                          0x0106, 0x0107, 0x0108, 0x0109, 0x0110};
inline constexpr std::uint16_t LatestVersion = 0x0110;

struct FormatFeatures {
    bool cursorZones = false;          // kind 7 with its cursor description
    bool zoneFlags = false;            // the flag byte, and cursors on zones of other kinds
    bool modifierKeys = false;         // Ctrl, Alt and Shift demands
    bool links = false;                // linked entry fields
    bool alternativesAndKeys = false;  // alternative answers, key-press zones
    bool addressesAndSounds = false;   // address fields, sound zones
    bool wideBackColor = false;        // 4-byte background colour instead of 2 bytes
    bool outline = false;              // zone outline of 30 points with a shape (layout B)
    bool timerDelayField = false;      // timer delay in its own field; timers keep their target
};

// What the version can store; nothing for a version without a reader.
std::optional<FormatFeatures> FeaturesOf(std::uint16_t version);

// What follows the fixed fields of a zone of the kind, in files of a version with these features.
enum class KindData { None, TextBlock, Cursor, Key, Sound };
KindData KindDataOf(std::int32_t kind, const FormatFeatures& features);

// True when a cursor description follows the kind data of a zone with these kind and flags.
bool CursorTrailerFollows(std::int32_t kind, std::uint8_t zoneFlags, const FormatFeatures& features);

// "0x0110"
std::string VersionName(std::uint16_t version);

// "frame 2, zone 3": where a problem lies, in messages.
std::string FrameZone(int frame, int ordinal);

struct Header {
    std::uint16_t imageOrigin = static_cast<std::uint16_t>(ImageOrigin::AfterHeader);
    std::uint16_t version = LatestVersion;
    std::uint8_t fileType = 0;
    std::uint8_t recordTotal = 0;
    std::uint32_t imageSize = 0;
};

}  // namespace corvala::dqf
