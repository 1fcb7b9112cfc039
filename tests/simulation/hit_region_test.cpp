/*
 * Checks MakeHitRegion, which turns a zone's shape and points into a region that answers whether a
 * pixel lies inside. Also checks ZoneWithinPicture, which tells whether a zone stays within a
 * picture size. Outline builds the zones, and each parameterised case names one pixel and whether
 * it must hit.
 */
#include "simulation/player/hit_region.h"

#include <gtest/gtest.h>

namespace corvala {
namespace {

// Copies the points into the zone's fixed point array, so the list must fit in it; PointCount
// records the list's length.
TZone Outline(std::uint8_t shape, std::vector<ZonePoint> points)
{
    TZone zone;
    zone.Shape = shape;
    zone.PointCount = static_cast<std::uint8_t>(points.size());
    std::copy(points.begin(), points.end(), zone.Points.begin());
    return zone;
}

struct HitCase {
    const char* name;
    TZone zone;
    QPoint pixel;
    bool hits;
};

class HitRegionCases : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitRegionCases, ContainsExactlyItsPixels)
{
    const auto region = MakeHitRegion(GetParam().zone);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->contains(GetParam().pixel), GetParam().hits);
}

// A five-pointed star drawn in one stroke: its centre lies inside by the winding rule only.
const std::vector<ZonePoint> Star{{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};

// By the case names, shapes 0 and 2 are rectangles, 1 and 3 ellipses, and 4 a polygon. Rectangles
// leave out their right and bottom edges, so (10,10)-(20,20) holds (10,10) but not (20,15) or
// (15,20).
INSTANTIATE_TEST_SUITE_P(
    Shapes, HitRegionCases,
    ::testing::Values(HitCase{"RectangleTopLeft", Outline(0, {{10, 10}, {20, 20}}), {10, 10}, true},
                      HitCase{"RectangleRightEdgeOutside", Outline(0, {{10, 10}, {20, 20}}), {20, 15}, false},
                      HitCase{"RectangleBottomEdgeOutside", Outline(2, {{10, 10}, {20, 20}}), {15, 20}, false},
                      HitCase{"EllipseCentre", Outline(1, {{0, 0}, {40, 20}}), {20, 10}, true},
                      HitCase{"EllipseCorner", Outline(3, {{0, 0}, {40, 20}}), {1, 1}, false},
                      HitCase{"StarCentreByWinding", Outline(4, Star), {50, 45}, true},
                      HitCase{"StarPoint", Outline(4, Star), {50, 5}, true},
                      HitCase{"BesideTheStar", Outline(4, Star), {10, 80}, false},
                      HitCase{"PolygonOfTwoPointsHasNoArea", Outline(4, {{0, 0}, {50, 50}}), {25, 25}, false}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST(HitRegion, UnknownShapeHasNoRegion)
{
    EXPECT_FALSE(MakeHitRegion(Outline(5, {{0, 0}, {10, 10}})));
}

TEST(HitRegion, ZonesReachingOutsideThePicture)
{
    // The second corner lies outside the zone, so a rectangle ending at (200,120) still fits a 200
    // x 120 picture.
    EXPECT_TRUE(ZoneWithinPicture(Outline(0, {{0, 0}, {200, 120}}), QSize(200, 120)));
    EXPECT_FALSE(ZoneWithinPicture(Outline(0, {{150, 100}, {250, 130}}), QSize(200, 120)));
    EXPECT_FALSE(ZoneWithinPicture(Outline(4, {{10, 10}, {-5, 50}, {60, 60}}), QSize(200, 120)));
    // Corners near the int limit must still be judged outside.
    EXPECT_FALSE(ZoneWithinPicture(Outline(1, {{0, 0}, {2000000000, 2000000000}}), QSize(200, 120)));
}

}  // namespace
}  // namespace corvala
