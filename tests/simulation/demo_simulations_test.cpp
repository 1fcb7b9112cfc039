#include "demo/demo_simulations.h"
#include "simulation/simulation.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <set>

namespace corvala::testing {
namespace {

TEST(DemoSimulations, AreReadableAndShowEveryKindOfAction)
{
    TempFolder folder;
    const demo::DemoResult written = demo::WriteDemoSimulations(folder.path());
    ASSERT_TRUE(written.ok) << written.error;

    std::set<std::int32_t> kinds;
    for (const char* name : {"files.dqf", "network.dqf"}) {
        const auto file = folder / "media" / "course1" / name;
        const std::string description = std::filesystem::path(name).replace_extension(".json").string();
        EXPECT_TRUE(std::filesystem::exists(folder / "media" / "course1" / "sources" / description)) << description;
        const SimulationReadResult read = ReadSimulationFile(file.string());
        ASSERT_TRUE(read.ok()) << name << ": " << read.error;
        const auto& frames = read.simulation->model.Frames;
        EXPECT_LE(read.simulation->picture.size().width(), 640);
        EXPECT_LE(read.simulation->picture.size().height(), 480);
        bool ends = false;
        for (std::size_t f = 0; f < frames.size(); ++f) {
            EXPECT_GT(frames[f].Count(), 0) << name << " frame " << f + 1 << " would leave the student stuck";
            for (const TZone& zone : frames[f].Zones()) {
                kinds.insert(zone.Kind);
                ends = ends || zone.TargetFrame == static_cast<std::int32_t>(f + 1);
                if (zone.Kind != zkWrongClick) {
                    EXPECT_GE(zone.TargetFrame, 1) << name;
                    EXPECT_LE(zone.TargetFrame, static_cast<std::int32_t>(frames.size())) << name;
                }
            }
        }
        EXPECT_TRUE(ends) << name << " has no frame that ends it";
    }
    for (const std::int32_t kind : {zkClick, zkDoubleClick, zkDragLeft, zkDrop, zkTextEnter, zkKeyPress, zkAddress, zkTimer, zkSound})
        EXPECT_TRUE(kinds.count(kind)) << "no zone of kind " << kind;
}

}  // namespace
}  // namespace corvala::testing
