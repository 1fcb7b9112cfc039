/*
 * Writes the demo's simulations once into a temporary folder, reads each .dqf back and checks them
 * from three sides. First, every simulation clip named by the bundled demo course descriptions has
 * a written file, and every written file is played by some course. Second, the simulations
 * together show every zone kind, shape, cursor form and entry-field flag at least once. Third,
 * each simulation fits in 640 by 480, keeps its zones inside its picture, points its links, answer
 * sources and cursor references at suitable zones, reaches every frame from frame 1 and has at
 * least one ending frame. The fixture fills its static map in SetUpTestSuite, and all three tests
 * only read it.
 */
#include "course/course_description.h"
#include "demo/demo_simulations.h"
#include "platform/cursor_file.h"
#include "simulation/simulation.h"
#include "temp_folder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <set>

namespace corvala::testing {
namespace {

namespace fs = std::filesystem;

// The demo's simulations, written once and read back for every test.
class DemoSimulations : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Files are expected under
    // media/<course>/<name>.dqf, and only files with the .dqf extension are read.
    static void SetUpTestSuite()
    {
        folder_ = std::make_unique<TempFolder>();
        const demo::DemoResult written = demo::WriteDemoSimulations(folder_->path());
        ASSERT_TRUE(written.ok) << written.error;
        for (const auto& course : fs::directory_iterator(folder_->path() / "media"))
            for (const auto& file : fs::directory_iterator(course.path()))
                if (file.path().extension() == ".dqf") {
                    SimulationReadResult read = ReadSimulationFile(file.path().string());
                    ASSERT_TRUE(read.ok()) << file.path() << ": " << read.error;
                    // The key is the course folder, a slash and the file stem, so
                    // media/intro/save.dqf becomes "intro/save". This is the same form the first
                    // test builds from course folder and clip file, so the two sides compare
                    // directly.
                    read_[course.path().filename().string() + "/" + file.path().stem().string()] = std::move(*read.simulation);
                }
    }
    // The read simulations are dropped before the folder that held their files is removed.
    static void TearDownTestSuite()
    {
        read_.clear();
        folder_.reset();
    }

    // Static, so one written folder serves every test of the suite.
    static std::unique_ptr<TempFolder> folder_;
    // Read simulations keyed "course/stem" and ordered by key, which makes failure output come in
    // a stable order.
    static std::map<std::string, Simulation> read_;
};

std::unique_ptr<TempFolder> DemoSimulations::folder_;
std::map<std::string, Simulation> DemoSimulations::read_;

// Only these three text kinds count as entry fields for links, answer sources and the entry-field
// features below.
bool isEntry(const TZone& zone)
{
    return zone.Kind == zkTextEnter || zone.Kind == zkText || zone.Kind == zkTextTab;
}

// Timer and sound zones are treated as having no area, so their points are neither checked against
// the picture nor counted as rectangles.
bool hasArea(const TZone& zone)
{
    return zone.Kind != zkTimer && zone.Kind != zkSound;
}

// Frame numbers are 1-based, so frame 1 is Frames[0]. A frame of 0 or one past the end gives
// nullptr without touching the vector; the ordinal is passed to GetZone as it stands.
const TZone* zoneAt(const SimulationModel& model, std::int32_t frame, std::int32_t ordinal)
{
    if (frame < 1 || static_cast<std::size_t>(frame) > model.Frames.size())
        return nullptr;
    // Frame numbers are 1-based, so frame 1 is Frames[0]; the ordinal is passed to GetZone
    // unchanged.
    return model.Frames[static_cast<std::size_t>(frame - 1)].GetZone(ordinal);
}

TEST_F(DemoSimulations, EverySimulationClipOfTheDemoCoursesHasItsFile)
{
    // The course descriptions are read from the Qt resource system, not from the written folder.
    const QString descriptions = QStringLiteral(":/corvala/demo/courses");
    const QStringList names = QDir(descriptions).entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    std::set<std::string> played;
    for (const QString& name : names) {
        const auto read = course::ReadCourseDescriptionFile((descriptions + "/" + name).toStdString());
        ASSERT_TRUE(read.course) << name.toStdString() << ": " << read.error;
        for (const auto& page : read.course->pages)
            for (const auto& button : page.buttons)
                for (const auto& clip : button.clips)
                    if (course::IsSimulationClip(clip.type)) {
                        const std::string key = read.course->folder + "/" + clip.file;
                        // count gives 0 or 1 for a map, so the check fails once per missing file.
                        EXPECT_TRUE(read_.count(key)) << key << ".dqf is played by course " << read.course->id << " but not written";
                        played.insert(key);
                    }
    }
    // The reverse check: a file that was written but is never played fails here.
    for (const auto& [key, simulation] : read_)
        EXPECT_TRUE(played.count(key)) << key << ".dqf is written but no course plays it";
}

// Each feature is a predicate over one zone. The test passes only if every predicate matches at
// least one zone in some frame of some demo simulation.
TEST_F(DemoSimulations, ShowEveryZoneKindShapeCursorAndEntryFieldBehaviour)
{
    struct Feature {
        std::string name;
        std::function<bool(const TZone&)> shown;
    };
    // Builds a predicate that needs every given bit set. flag(tfAnswer | tfCaseSensitive) fails on
    // a zone that has only tfAnswer.
    const auto flag = [](std::uint32_t bits) {
        return [bits](const TZone& zone) { return (zone.TextFlags & bits) == bits; };
    };
    std::vector<Feature> features{
        {"rectangle", [](const TZone& z) { return hasArea(z) && z.Shape == 0; }},
        {"ellipse", [](const TZone& z) { return z.Shape == 1; }},
        {"polygon", [](const TZone& z) { return z.Shape == 4 && z.PointCount >= 3; }},
        {"stock cursor on an action zone", [](const TZone& z) { return z.Kind != zkCursor && z.hasCursor() && z.CursorKind <= ckLastStock; }},
        {"embedded cursor", [](const TZone& z) { return z.hasCursor() && z.CursorKind == ckEmbedded && z.CursorSlot >= 0; }},
        {"reused cursor", [](const TZone& z) { return z.hasCursor() && z.CursorKind == ckReference && z.CursorSlot >= 0; }},
        {"modifier key", [](const TZone& z) { return z.Kind == zkKeyPress && z.RequireCtrl; }},
        {"memo field", [](const TZone& z) { return isEntry(z) && !(z.TextFlags & tfMasked); }},
        {"masked field", [](const TZone& z) { return isEntry(z) && (z.TextFlags & tfMasked); }},
        {"answer without regard to case", [](const TZone& z) { return isEntry(z) && (z.TextFlags & tfAnswer) && !(z.TextFlags & tfCaseSensitive); }},
        {"answer with regard to case", flag(tfAnswer | tfCaseSensitive)},
        {"alternatives", [](const TZone& z) { return (z.TextFlags & tfAlternatives) && !z.Alternatives.empty(); }},
        {"any text", flag(tfAnyText)},
        {"required", flag(tfRequired)},
        {"any text but required", flag(tfAnyText | tfRequired)},
        {"answer typed before", flag(tfAnswerFrom)},
        {"link", flag(tfLink)},
        {"carried text", flag(tfShowCarried)},
        {"submit on change", flag(tfSubmitOnChange)},
        {"submit on click", flag(tfSubmitOnClick)},
        {"skip", flag(tfSkip)},
        {"disabled", flag(tfDisabled)},
        {"word wrap", flag(tfWordWrap)},
        {"border", flag(tfBorder)},
        {"font name", flag(tfFontName)},
        {"font size", flag(tfFontSize)},
        {"font colour", flag(tfFontColor)},
        {"bold", flag(tfBold)},
        {"italic", flag(tfItalic)},
        {"left-aligned", flag(tfAlignLeft)},
        {"right-aligned", flag(tfAlignRight)},
        {"centred", flag(tfAlignCenter)},
        {"background from the palette", [](const TZone& z) { return (z.TextFlags & tfBackColor) && !(z.TextFlags & tfLiteralBackColor); }},
        {"literal background colour", flag(tfBackColor | tfLiteralBackColor)},
    };
    // Adds one feature for each integer from zkMouseEnter through zkSound, so every kind value in
    // that range must appear somewhere.
    for (std::int32_t kind = zkMouseEnter; kind <= zkSound; ++kind)
        features.push_back({"zone kind " + std::to_string(kind), [kind](const TZone& z) { return z.Kind == kind; }});

    // Counts matches per feature; only whether a count is above zero matters.
    std::vector<int> seen(features.size(), 0);
    for (const auto& [name, simulation] : read_)
        for (const TFrame& frame : simulation.model.Frames)
            for (const TZone& zone : frame.Zones())
                for (std::size_t i = 0; i < features.size(); ++i)
                    seen[i] += features[i].shown(zone) ? 1 : 0;
    for (std::size_t i = 0; i < features.size(); ++i)
        EXPECT_GT(seen[i], 0) << "no demo simulation shows: " << features[i].name;
}

TEST_F(DemoSimulations, LeadFromTheFirstFrameToAnEndWithinTheirPictures)
{
    ASSERT_FALSE(read_.empty());
    for (const auto& [name, simulation] : read_) {
        SCOPED_TRACE(name);
        const auto& frames = simulation.model.Frames;
        const QSize size = simulation.picture.size();
        // A picture may be at most 640 by 480 pixels.
        EXPECT_LE(size.width(), 640);
        EXPECT_LE(size.height(), 480);
        const auto frameCount = static_cast<std::int32_t>(frames.size());
        // next[f - 1] collects the target frames of frame f's zones, leaving out wrong clicks.
        // These are the edges of the search that follows.
        std::vector<std::set<std::int32_t>> next(frames.size());
        std::set<std::int32_t> ends;
        for (std::int32_t f = 1; f <= frameCount; ++f) {
            const TFrame& frame = frames[static_cast<std::size_t>(f - 1)];
            // A frame with no zones offers the student nothing to do.
            EXPECT_GT(frame.Count(), 0) << "frame " << f << " would leave the student stuck";
            for (const TZone& zone : frame.Zones()) {
                const std::string where = "frame " + std::to_string(f) + ", zone " + std::to_string(zone.Number);
                // A wrong click stays out of the graph, and its target must differ from its own
                // frame, because a zone that leads to its own frame marks an end.
                if (zone.Kind == zkWrongClick) {
                    EXPECT_NE(zone.TargetFrame, f) << where << ": a wrong click must not end the simulation";
                } else {
                    EXPECT_GE(zone.TargetFrame, 1) << where;
                    EXPECT_LE(zone.TargetFrame, frameCount) << where;
                    next[static_cast<std::size_t>(f - 1)].insert(zone.TargetFrame);
                    // A zone that leads back to its own frame makes that frame an end of the
                    // simulation.
                    if (zone.TargetFrame == f)
                        ends.insert(f);
                }
                if (hasArea(zone)) {
                    // A polygon has PointCount points checked; any other shape has its two corner
                    // points checked. Every coordinate must lie in [0, width) or [0, height).
                    const std::size_t corners = zone.Shape == 4 ? zone.PointCount : 2;
                    for (std::size_t p = 0; p < corners; ++p) {
                        EXPECT_GE(zone.Points[p].X, 0) << where;
                        EXPECT_GE(zone.Points[p].Y, 0) << where;
                        EXPECT_LT(zone.Points[p].X, size.width()) << where;
                        EXPECT_LT(zone.Points[p].Y, size.height()) << where;
                    }
                    // For a non-polygon, the first point must lie strictly above and to the left
                    // of the second: (10,10) and (70,30) pass, two equal points fail.
                    if (zone.Shape != 4) {
                        EXPECT_LT(zone.Points[0].X, zone.Points[1].X) << where;
                        EXPECT_LT(zone.Points[0].Y, zone.Points[1].Y) << where;
                    }
                }
                // A linking zone must name an entry field.
                if (zone.TextFlags & tfLink) {
                    const TZone* linked = zoneAt(simulation.model, zone.LinkFrame, zone.LinkZone);
                    EXPECT_TRUE(linked && isEntry(*linked)) << where << ": the link names no entry field";
                }
                // An answer taken from another field must come from an entry field on an earlier
                // frame.
                if (zone.TextFlags & tfAnswerFrom) {
                    const TZone* source = zoneAt(simulation.model, zone.SourceFrame, zone.SourceZone);
                    EXPECT_TRUE(source && isEntry(*source) && zone.SourceFrame < f) << where << ": the answer comes from no earlier entry";
                }
                // A reused cursor must name an embedded cursor on a zone with a lower Number.
                if (zone.hasCursor() && zone.CursorKind == ckReference) {
                    const TZone* owner = zoneAt(simulation.model, zone.CursorFrame, zone.CursorZone);
                    EXPECT_TRUE(owner && owner->CursorKind == ckEmbedded && owner->Number < zone.Number) << where;
                }
                if (zone.hasCursor() && zone.CursorKind == ckEmbedded) {
                    const auto& blocks = simulation.model.CursorBlocks;
                    // ASSERT ends the whole test here, so the simulations after this one go
                    // unchecked.
                    ASSERT_LT(static_cast<std::size_t>(zone.CursorSlot), blocks.size()) << where;
                    // The first four bytes of the cursor block are skipped before the rest is
                    // parsed as a cursor file.
                    const CursorFileResult cursor = ReadCursorFile(blocks[static_cast<std::size_t>(zone.CursorSlot)].mid(4));
                    EXPECT_TRUE(cursor.ok()) << where << ": " << cursor.error;
                }
                if (zone.Kind == zkKeyPress) {
                    // A key-press zone holds exactly one character of answer text.
                    EXPECT_EQ(zone.AnswerText.size(), 1u) << where;
                }
            }
        }
        // Breadth-first search from frame 1. insert(...).second is true only on a frame's first
        // visit, so each frame is queued at most once and cycles still end the loop.
        std::set<std::int32_t> reached{1};
        std::queue<std::int32_t> waiting({1});
        while (!waiting.empty()) {
            const std::int32_t f = waiting.front();
            waiting.pop();
            for (const std::int32_t target : next[static_cast<std::size_t>(f - 1)])
                if (reached.insert(target).second)
                    waiting.push(target);
        }
        // Because a frame enters the set only once, equal sizes mean that every frame was reached
        // from frame 1.
        EXPECT_EQ(reached.size(), frames.size()) << "a frame cannot be reached from frame 1";
        EXPECT_FALSE(ends.empty()) << "no frame ends the simulation";
    }
}

}  // namespace
}  // namespace corvala::testing
