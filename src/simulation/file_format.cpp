#include "file_format.h"

#include <algorithm>
#include <cstdio>

namespace corvala::dqf {

std::optional<FormatFeatures> FeaturesOf(std::uint16_t version)
{
    const auto found = std::find(Versions.begin(), Versions.end(), version);
    if (found == Versions.end())
        return std::nullopt;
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

std::string VersionName(std::uint16_t version)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(version));
    return text;
}

}  // namespace corvala::dqf
