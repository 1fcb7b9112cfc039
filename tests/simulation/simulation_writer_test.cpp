/*
 * Checks WriteSimulation two ways. For each version in dqf::Versions, a rich model and five
 * pictures must be written, read back equal, and recompose to the same pictures through
 * FrameComposer. Model changes the version cannot hold must be refused with an error naming frame,
 * zone and field, and no file. Each refusal case starts from a fresh RichModel, applies one
 * change, and matches the error as a substring. Pictures of different sizes are refused as well.
 */
#include "simulation_fixtures.h"

#include "simulation/simulation_writer.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvala::testing {
namespace {

// Parameterised by the version number, so the round trip runs once per entry in dqf::Versions.
class EveryVersion : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(EveryVersion, ReadingBackGivesTheModelAndThePictures)
{
    const SimulationModel model = RichModel(GetParam());
    const std::vector<QImage> pictures = TestPictures(5);
    const SimulationWriteResult written = WriteSimulation(model, pictures);
    ASSERT_TRUE(written.ok()) << written.error;

    const SimulationReadResult read = ReadSimulation(written.file);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.simulation->model, model);
    // Five frames give 4 records because the frame without zones writes no record.
    EXPECT_EQ(read.simulation->header.recordTotal, 4);  // the last frame has no zones
    EXPECT_EQ(read.simulation->header.imageOrigin, 1);
    FrameComposer composer(read.simulation->picture);
    // Each frame is recomposed from the read picture and converted to RGB32 so it compares pixel
    // for pixel with the picture given to the writer.
    for (int frame = 1; frame <= 5; ++frame)
        EXPECT_EQ(composer.compose(frame).convertToFormat(QImage::Format_RGB32), pictures[static_cast<std::size_t>(frame - 1)])
            << "frame " << frame;
}

// Test names drop the first two characters of VersionName.
INSTANTIATE_TEST_SUITE_P(SimulationWriter, EveryVersion, ::testing::ValuesIn(dqf::Versions),
                         [](const auto& info) { return "v" + dqf::VersionName(info.param).substr(2); });

TEST(SimulationWriter, RefusesWhatTheVersionCannotHoldNamingTheField)
{
    struct Case {
        std::uint16_t version;
        std::function<void(SimulationModel&)> change;
        std::string error;
    };
    // Like zoneOf in the reader test, frame and ordinal count from 1, but this returns a mutable
    // zone for the change to edit.
    const auto zone = [](SimulationModel& model, int frame, int ordinal) -> TZone& {
        return model.Frames[static_cast<std::size_t>(frame - 1)].Zones()[static_cast<std::size_t>(ordinal - 1)];
    };
    // Each message names what would read back, matching the reader. ZoneFlags 4 under 0x0102 reads
    // back as 0, and TimerDelay 0 under 0x0110 reads back as 10. A timer in frame 1 under 0x0105
    // always leads to frame 2, so TargetFrame 4 is refused.
    const Case cases[] = {
        {0x0102, [&](auto& m) { zone(m, 1, 1).ZoneFlags = ZoneFlag::RequireCtrl; },
         "frame 1, zone 1, ZoneFlags: version 0x0102 cannot hold 4; it would read back as 0"},
        {0x0108, [&](auto& m) { zone(m, 1, 1).Points[0].X = 70000; }, "frame 1, zone 1, Points: version 0x0108 cannot hold"},
        {0x0108, [&](auto& m) { zone(m, 1, 1).Points[2].X = 1; }, "frame 1, zone 1, Points"},
        {0x0110, [&](auto& m) { zone(m, 1, 1).TargetFrame = 256; }, "frame 1, zone 1, TargetFrame: version 0x0110 cannot hold 256"},
        {0x0105, [&](auto& m) { zone(m, 1, 3).TargetFrame = 4; }, "frame 1, zone 3, TargetFrame"},  // old timers lead on
        {0x0110, [&](auto& m) { zone(m, 1, 3).TimerDelay = 0; }, "frame 1, zone 3, TimerDelay: version 0x0110 cannot hold 0; it would read back as 10"},
        {0x0109, [&](auto& m) { zone(m, 2, 4).PointCount = 3; }, "frame 2, zone 4, PointCount"},  // not a polygon
        {0x0104, [&](auto& m) { zone(m, 1, 2).LinkFrame = 3; }, "frame 1, zone 2, LinkFrame: version 0x0104 cannot hold 3"},
        {0x0107, [&](auto& m) { zone(m, 1, 2).BackColor = 0x10000; }, "frame 1, zone 2, BackColor"},
        {0x0107, [&](auto& m) { zone(m, 2, 2).FontName = "Arial"; }, "frame 2, zone 2, FontName"},
        {0x0110, [&](auto& m) { zone(m, 1, 2).AnswerText = std::string("a\0b", 3); }, "frame 1, zone 2, AnswerText"},
        {0x0110, [&](auto& m) { zone(m, 1, 1).Number = 9; }, "frame 1, zone 1, Number: version 0x0110 cannot hold 9; it would read back as 1"},
        {0x0110, [&](auto& m) { zone(m, 1, 2).CarriedText = "typed"; }, "frame 1, zone 2, CarriedText"},
        {0x0110, [&](auto& m) { zone(m, 4, 1).CursorSlot = 1; }, "frame 4, zone 1, CursorSlot"},
        {0x0110, [&](auto& m) { zone(m, 1, 4).CursorSlot = 5; }, "frame 1, zone 4, CursorSlot: 5 names no cursor block"},
        {0x0110, [&](auto& m) { zone(m, 2, 3).SoundSlot = -1; }, "frame 2, zone 3, SoundSlot: -1 names no sound"},
        {0x0110, [&](auto& m) { m.Sounds.push_back("unused"); }, "Sounds: the model holds 2, the zones carry 1"},
        {0x0110, [&](auto& m) { m.CursorBlocks[0][0] = 9; }, "CursorBlocks: entry 0 would read back differently"},
        {0x0110, [&](auto& m) { m.Version = 0x010A; }, "unknown version 0x010A"},
        {0x0110, [&](auto& m) { m.Frames.pop_back(); }, "the model has 4 frames but 5 pictures"},
        {0x0110,
         [&](auto& m) {
             // 300 added zones push frame 5 past the limit of 255 zones in one frame.
             for (int i = 0; i < 300; ++i)
                 m.Frames[4].AddZone();
         },
         "frame 5: 300 zones, above 255"},
        {0x0110, [&](auto& m) { m.Sounds[0] = QByteArray(70000, 'x'); }, "frame 2, zone 3: its record of 70"},
    };
    for (const Case& c : cases) {
        SimulationModel model = RichModel(c.version);
        c.change(model);
        const SimulationWriteResult written = WriteSimulation(model, TestPictures(5));
        EXPECT_FALSE(written.ok()) << c.error;
        EXPECT_NE(written.error.find(c.error), std::string::npos) << "wanted: " << c.error << "\ngot:    " << written.error;
        // A refused model yields an empty file, not a partial one.
        EXPECT_TRUE(written.file.isEmpty());
    }
}

TEST(SimulationWriter, RefusesPicturesOfDifferentSizes)
{
    std::vector<QImage> pictures = TestPictures(5);
    // Frame 4 becomes a 10 by 10 picture, unlike the other four.
    pictures[3] = TestPicture(3, {10, 10});
    EXPECT_NE(WriteSimulation(RichModel(0x0110), pictures).error.find("cannot be encoded"), std::string::npos);
}

}  // namespace
}  // namespace corvala::testing
