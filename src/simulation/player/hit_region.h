#pragma once

#include "simulation/zone.h"

#include <QPainterPath>
#include <QPoint>
#include <QSize>

#include <cstdint>
#include <optional>

namespace corvala {

// Where a zone of the shown frame answers to the pointer.
struct HitRegion {
    std::uint8_t Shape = 0;
    QPainterPath Region;
    std::int32_t ZoneNumber = 0;
    std::int32_t ZoneKind = 0;

    // True when the picture pixel lies inside the region.
    bool contains(QPoint pixel) const;
};

// The zone's area: shapes 0 and 2 the rectangle from its first point (left, top) to its second
// (right, bottom, both outside), 1 and 3 the ellipse inscribed in it, 4 the polygon of its first
// points filled by the winding rule. Nothing for any other shape.
std::optional<HitRegion> MakeHitRegion(const TZone& zone);

// False when the zone's area reaches outside a picture of that size.
bool ZoneWithinPicture(const TZone& zone, QSize picture);

}  // namespace corvala
