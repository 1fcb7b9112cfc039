// Cut-short and damaged files of every version: each is refused or read into a model that holds
// together; none is read outside its bytes (run under the sanitizers).
#include "simulation_fixtures.h"

#include <gtest/gtest.h>

namespace corvala::testing {
namespace {

// What a caller may rely on in a file that was read.
void expectConsistent(const SimulationReadResult& result, const std::string& what)
{
    // A model read from a file must have one frame per picture frame and zones numbered 1, 2, 3
    // and on across frames. Each slot must be -1 or an index into its list. A zone may have at
    // most ZoneOutlinePoints points and no cursor kind past ckReference.
    ASSERT_TRUE(result.simulation) << what;
    const Simulation& simulation = *result.simulation;
    const SimulationModel& model = simulation.model;
    ASSERT_EQ(model.Frames.size(), static_cast<std::size_t>(simulation.picture.frameCount())) << what;
    std::int32_t number = 0;
    for (const TFrame& frame : model.Frames) {
        for (const TZone& zone : frame.Zones()) {
            EXPECT_EQ(zone.Number, ++number) << what;
            EXPECT_GE(zone.CursorSlot, -1) << what;
            EXPECT_LT(zone.CursorSlot, static_cast<std::int32_t>(model.CursorBlocks.size())) << what;
            EXPECT_GE(zone.SoundSlot, -1) << what;
            EXPECT_LT(zone.SoundSlot, static_cast<std::int32_t>(model.Sounds.size())) << what;
            EXPECT_LE(zone.PointCount, ZoneOutlinePoints) << what;
            EXPECT_LE(zone.CursorKind, ckReference) << what;
        }
    }
    // Each cursor block must start with a 4-byte little-endian length equal to the count of bytes
    // after it, the shape cursorBlock builds.
    for (const QByteArray& block : model.CursorBlocks) {
        ASSERT_GE(block.size(), 4) << what;
        const auto* bytes = reinterpret_cast<const unsigned char*>(block.constData());
        EXPECT_EQ(static_cast<qsizetype>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24), block.size() - 4) << what;
    }
}

class DamagedFiles : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(DamagedFiles, EveryCutShortFileIsRefused)
{
    const QByteArray file = RichFile(GetParam());
    // Every prefix, from empty to one byte short, must be refused with a message and no model.
    for (qsizetype length = 0; length < file.size(); ++length) {
        const SimulationReadResult result = ReadSimulation(file.left(length));
        EXPECT_FALSE(result.ok()) << "cut to " << length;
        EXPECT_FALSE(result.error.empty()) << "cut to " << length;
        EXPECT_FALSE(result.simulation) << "cut to " << length;
    }
}

TEST_P(DamagedFiles, ChangedBytesAreRefusedOrReadConsistently)
{
    const QByteArray file = RichFile(GetParam());
    // The undamaged file gives the image size, and the records start after the 12-byte header and
    // the image.
    const auto imageSize = static_cast<qsizetype>(ReadSimulation(file).simulation->header.imageSize);
    const qsizetype recordsStart = 12 + imageSize;
    int refused = 0;
    for (qsizetype at = 0; at < file.size(); ++at) {
        // Every byte of the header and the records; a sample of the image's bytes.
        if (at >= 12 && at < recordsStart && at % 5 != 0)
            continue;
        const auto original = static_cast<unsigned char>(file[at]);
        // Tries six values per byte. original + 1 is narrowed to unsigned char, so for 0xFF it
        // gives 0, repeating the first value.
        for (const unsigned char value : {0x00, 0x01, 0x7F, 0xFF, static_cast<int>(original ^ 0x80), original + 1}) {
            // A value equal to the original would leave the file unchanged, so it is skipped.
            if (value == original)
                continue;
            QByteArray damaged = file;
            damaged[at] = static_cast<char>(value);
            const SimulationReadResult result = ReadSimulation(damaged);
            const std::string what = "byte " + std::to_string(at) + " set to " + std::to_string(value);
            if (!result.ok()) {
                ++refused;
                EXPECT_FALSE(result.error.empty()) << what;
                if (result.simulation) {  // the one failure that keeps what it read: surplus frame records
                    EXPECT_NE(result.error.find("has no frame"), std::string::npos) << what;
                }
            }
            if (result.simulation)
                expectConsistent(result, what);
        }
    }
    // At least one change must be refused, so a reader that accepts every damaged file fails this
    // test.
    EXPECT_GT(refused, 0);
}

// Creates one instance per entry of dqf::Versions, named "v" plus VersionName without its first
// two characters.
INSTANTIATE_TEST_SUITE_P(SimulationReader, DamagedFiles, ::testing::ValuesIn(dqf::Versions),
                         [](const auto& info) { return "v" + dqf::VersionName(info.param).substr(2); });

}  // namespace
}  // namespace corvala::testing
