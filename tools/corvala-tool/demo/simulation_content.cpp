/*
 * Builds the frames of a demo simulation and the JSON zone objects that say where each frame
 * reacts and which frame it leads to. The zone helpers layer their fields with with(): zone gives
 * Kind and TargetFrame, the outline helpers add Points and shape fields, and entry and withCursor
 * add text and cursor fields on top.
 */
#include "simulation_content.h"

#include "simulation_drawing.h"

#include "simulation/zone.h"

namespace corvala::demo {

void DemoSimulation::add(QImage picture, const QRect& noteArea, const QString& instruction, QJsonArray zones)
{
    // The note is painted into the picture before the frame is stored, so the stored image carries
    // the instruction; an empty instruction leaves the picture untouched.
    if (!instruction.isEmpty())
        screens::note(picture, noteArea, instruction);
    frames.push_back({std::move(picture), std::move(zones)});
}

namespace zones {

QJsonArray rectangle(const QRect& r)
{
    // QRect's right and bottom are inclusive: (10, 20) sized 30 x 40 gives [[10, 20], [39, 59]].
    return QJsonArray{QJsonArray{r.left(), r.top()}, QJsonArray{r.right(), r.bottom()}};
}

QJsonArray polygon(const QPolygon& points)
{
    QJsonArray array;
    for (const QPoint& point : points)
        array.append(QJsonArray{point.x(), point.y()});
    return array;
}

QJsonObject zone(int kind, int target, const QJsonArray& points)
{
    QJsonObject object{{"Kind", kind}, {"TargetFrame", target}};
    // Zones without an area, such as a sound, get no Points key.
    if (!points.isEmpty())
        object.insert("Points", points);
    return object;
}

QJsonObject ellipse(int kind, int target, const QRect& bounds)
{
    return with(zone(kind, target, rectangle(bounds)), {{"Shape", 1}});
}

QJsonObject polygonZone(int kind, int target, const QPolygon& points)
{
    return with(zone(kind, target, polygon(points)), {{"Shape", 4}, {"PointCount", static_cast<int>(points.size())}});
}

QJsonObject with(QJsonObject object, const QJsonObject& more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QJsonObject entry(int kind, int target, const QRect& r, std::uint32_t textFlags, const QJsonObject& fields)
{
    // fields is merged last, so it could replace TextFlags.
    return with(with(zone(kind, target, rectangle(r)), {{"TextFlags", static_cast<qint64>(textFlags)}}), fields);
}

QJsonObject withCursor(QJsonObject zone, int stockCursor)
{
    // Bits already in ZoneFlags are kept, and HasCursor is added to them.
    const int flags = zone.value("ZoneFlags").toInt() | ZoneFlag::HasCursor;
    return with(std::move(zone), {{"ZoneFlags", flags}, {"CursorKind", stockCursor}});
}

qint64 colourValue(const QColor& colour)
{
    // Red goes in the low byte: QColor(0, 0, 128) gives 128 << 16 = 8388608.
    return colour.red() | (colour.green() << 8) | (static_cast<qint64>(colour.blue()) << 16);
}

}  // namespace zones

}  // namespace corvala::demo
