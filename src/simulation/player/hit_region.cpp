/*
 * Turns a zone's stored points into a painter path that pointer positions are tested against, and
 * checks whether that area fits inside a picture. MakeHitRegion picks the path by shape code,
 * contains tests a pixel's centre, and ZoneWithinPicture compares the path's bounding box with the
 * picture rectangle.
 */
#include "hit_region.h"

#include <QPolygonF>

#include <algorithm>

namespace corvala {

namespace {

// Codes 2 and 3 give the same areas as 0 and 1.
enum Shape : std::uint8_t { Rectangle = 0, Ellipse = 1, RectangleToo = 2, EllipseToo = 3, Polygon = 4 };

QRectF BoundingRectangle(const TZone& zone)
{
    const ZonePoint& topLeft = zone.Points[0];
    const ZonePoint& bottomRight = zone.Points[1];
    return QRectF(QPointF(topLeft.X, topLeft.Y), QPointF(bottomRight.X, bottomRight.Y));
}

QPolygonF Outline(const TZone& zone)
{
    QPolygonF polygon;
    // No more points than the zone stores, even when PointCount says more.
    const std::size_t count = std::min<std::size_t>(zone.PointCount, zone.Points.size());
    for (std::size_t i = 0; i < count; ++i)
        polygon << QPointF(zone.Points[i].X, zone.Points[i].Y);
    return polygon;
}

}  // namespace

bool HitRegion::contains(QPoint pixel) const
{
    // A pixel belongs to the region when its centre does.
    return Region.contains(QPointF(pixel.x() + 0.5, pixel.y() + 0.5));
}

std::optional<HitRegion> MakeHitRegion(const TZone& zone)
{
    HitRegion region{zone.Shape, {}, zone.Number, zone.Kind};
    // With winding fill the inside of a self-crossing outline, such as a star's centre, counts as
    // inside.
    region.Region.setFillRule(Qt::WindingFill);
    switch (zone.Shape) {
    case Rectangle:
    case RectangleToo:
        region.Region.addRect(BoundingRectangle(zone));
        break;
    case Ellipse:
    case EllipseToo:
        region.Region.addEllipse(BoundingRectangle(zone));
        break;
    case Polygon:
        region.Region.addPolygon(Outline(zone));
        region.Region.closeSubpath();
        break;
    default:
        return std::nullopt;
    }
    return region;
}

bool ZoneWithinPicture(const TZone& zone, QSize picture)
{
    const QRectF bounds(QPointF(0, 0), QSizeF(picture));
    const std::optional<HitRegion> region = MakeHitRegion(zone);
    // A shape with no area never counts as outside.
    if (!region)
        return true;
    const QRectF area = region->Region.boundingRect();
    return bounds.contains(area);
}

}  // namespace corvala
