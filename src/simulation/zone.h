#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace corvala {

// What a zone expects of the student, or what it does to its frame. Files may hold other values,
// which are kept but mean nothing.
enum ZoneKind : std::int32_t {
    zkMouseEnter = 0,
    zkTextEnter = 1,
    zkText = 2,
    zkClick = 3,
    zkDoubleClick = 4,
    zkRightClick = 5,
    zkTimer = 6,
    zkCursor = 7,
    zkTextTab = 8,
    zkDragLeft = 9,
    zkDrop = 10,
    zkDragRight = 11,
    zkWrongClick = 12,
    zkKeyPress = 13,
    zkAddress = 14,
    zkSound = 15,
};

// Bits of a zone's flag byte.
namespace ZoneFlag {
inline constexpr std::uint8_t HasCursor = 0x01;
inline constexpr std::uint8_t RequireCtrl = 0x04;
inline constexpr std::uint8_t RequireAlt = 0x08;
inline constexpr std::uint8_t RequireShift = 0x10;
}  // namespace ZoneFlag

// Bits of the text flag word of entry-field zones: how the field looks and judges, and which
// optional fields its text block holds.
enum TextFlag : std::uint32_t {
    tfAnyText = 0x00000001,
    tfMasked = 0x00000002,
    tfBorder = 0x00000004,
    tfAlignRight = 0x00000008,
    tfAlignLeft = 0x00000010,
    tfAlignCenter = 0x00000020,
    tfFontName = 0x00000040,
    tfBold = 0x00000080,
    tfItalic = 0x00000100,
    tfUnderline = 0x00000200,
    tfStrikeOut = 0x00000400,
    tfFontColor = 0x00000800,
    tfFontSize = 0x00001000,
    tfBackColor = 0x00002000,
    tfAnswerFrom = 0x00004000,
    tfAnswer = 0x00008000,
    tfWordWrap = 0x00020000,
    tfRequired = 0x00040000,
    tfLink = 0x00080000,
    tfShowCarried = 0x00100000,
    tfDisabled = 0x00200000,
    tfAlternatives = 0x00400000,
    tfSkip = 0x00800000,
    tfLiteralBackColor = 0x01000000,
    tfCaseSensitive = 0x02000000,
    tfSubmitOnChange = 0x04000000,
    tfSubmitOnClick = 0x08000000,
};

// Cursor kinds 0 to 21 are the stock cursors; these two carry their own cursor.
inline constexpr std::int32_t ckLastStock = 21;
inline constexpr std::int32_t ckEmbedded = 22;
inline constexpr std::int32_t ckReference = 23;

// Address fields always show their digits in this font.
inline constexpr const char* AddressFontName = "Courier New";

struct ZonePoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const ZonePoint&) const = default;
};

inline constexpr std::size_t ZoneOutlinePoints = 30;
using ZoneOutline = std::array<ZonePoint, ZoneOutlinePoints>;

// One zone of a frame: a hot area, an entry field or an action of the frame. Texts hold the
// file's 8-bit characters unchanged.
struct TZone {
    std::int32_t Number = 0;
    std::int32_t Kind = 0;
    std::uint8_t ZoneFlags = 0;
    std::string AnswerText;
    std::int32_t TargetFrame = 0;
    std::uint32_t TextFlags = 0;
    std::string FontName;
    std::int32_t FontSize = 0;
    std::int32_t FontColor = 0;
    std::int32_t BackColor = 0;
    std::int32_t SourceFrame = 0;
    std::int32_t SourceZone = 0;
    std::int32_t CursorKind = 0;
    std::string CursorFileName;
    std::int32_t CursorFrame = 0;
    std::int32_t CursorZone = 0;
    std::int32_t CursorSlot = -1;
    bool RequireCtrl = false;
    bool RequireAlt = false;
    bool RequireShift = false;
    std::int32_t LinkFrame = 0;
    std::int32_t LinkZone = 0;
    std::string CarriedText;
    std::vector<std::string> Alternatives;
    std::int32_t SoundSlot = -1;
    ZoneOutline Points{};
    std::uint8_t Shape = 0;
    std::uint8_t PointCount = 0;
    std::int32_t TimerDelay = 0;

    bool hasCursor() const { return Kind == zkCursor || (ZoneFlags & ZoneFlag::HasCursor) != 0; }

    bool operator==(const TZone&) const = default;
};

// The zones of one frame, in file order.
class TFrame {
public:
    // Appends a zone with its initial values and returns it.
    TZone& AddZone();
    // The zone with the ordinal (from 1); nothing outside 1..Count.
    const TZone* GetZone(std::int32_t ordinal) const;
    void Clear();

    std::int32_t Count() const { return static_cast<std::int32_t>(zones_.size()); }
    const std::vector<TZone>& Zones() const { return zones_; }
    std::vector<TZone>& Zones() { return zones_; }

    bool operator==(const TFrame&) const = default;

private:
    std::vector<TZone> zones_;
};

}  // namespace corvala
