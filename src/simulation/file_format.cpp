/*
 * Works out, from a simulation file's version number, which parts a reader must expect. A
 * version's index in Versions is its level, and each feature is switched on from a fixed level
 * upwards, so a later version keeps every earlier feature. KindDataOf and CursorTrailerFollows use
 * those features to tell what follows a zone's fixed fields. The remaining two functions format
 * text for messages.
 */
#include "file_format.h"

#include "zone.h"

#include <algorithm>
#include <cstdio>

namespace corvala::dqf {

std::optional<FormatFeatures> FeaturesOf(std::uint16_t version)
{
    const auto found = std::find(Versions.begin(), Versions.end(), version);
    if (found == Versions.end())
        return std::nullopt;
    // For example, 0x0105 is at index 4: it has cursor zones, zone flags, modifier keys and links,
    // but not yet key-press zones or alternatives.
    const auto level = found - Versions.begin();  // 0 for 0x0101
    FormatFeatures features;
    features.cursorZones = level >= 1;
    features.zoneFlags = level >= 2;
    features.modifierKeys = level >= 3;
    features.links = level >= 4;
    features.alternativesAndKeys = level >= 5;
    features.addressesAndSounds = level >= 6;
    features.wideBackColor = level >= 7;
    features.outline = level >= 8;
    features.timerDelayField = level >= 9;
    return features;
}

KindData KindDataOf(std::int32_t kind, const FormatFeatures& features)
{
    switch (kind) {
    case zkTextEnter:
    case zkText:
    case zkTextTab:
        return KindData::TextBlock;
    case zkAddress:
        // An address or sound zone in a file below level 6 has no kind data at all.
        return features.addressesAndSounds ? KindData::TextBlock : KindData::None;
    case zkCursor:
        return features.cursorZones ? KindData::Cursor : KindData::None;
    case zkKeyPress:
        return features.alternativesAndKeys ? KindData::Key : KindData::None;
    case zkSound:
        return features.addressesAndSounds ? KindData::Sound : KindData::None;
    default:
        return KindData::None;  // no kind data, or a kind the version does not know
    }
}

bool CursorTrailerFollows(std::int32_t kind, std::uint8_t zoneFlags, const FormatFeatures& features)
{
    // A cursor zone carries its cursor as kind data, so it never also gets a trailer. Any other
    // kind needs the flag byte, present from level 2, with its cursor bit set.
    return features.zoneFlags && kind != zkCursor && (zoneFlags & ZoneFlag::HasCursor) != 0;
}

std::string VersionName(std::uint16_t version)
{
    char text[8];
    // Prints four upper-case hex digits, so 263 gives "0x0107". The 8-byte buffer holds those 6
    // characters plus the terminator.
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(version));
    return text;
}

std::string FrameZone(int frame, int ordinal)
{
    return "frame " + std::to_string(frame) + ", zone " + std::to_string(ordinal);
}

}  // namespace corvala::dqf
