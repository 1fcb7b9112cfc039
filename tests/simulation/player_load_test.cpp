/*
 * Checks how the player loads simulation files. Files of an unknown version or another file type
 * ask whether to go on. Unreadable files fail with a message. Damaged zones, cursors and sounds
 * are logged while the rest of the simulation still works. Most tests write a model through the
 * fixture, load it, then click to see which frames answer.
 */
#include "player_fixture.h"

#include "platform/cursor_file.h"

#include <QFile>
#include <QPointer>

namespace corvala::testing {
namespace {

// InArea lies within Area, which spans (10,10) to (50,40).
const QRect Area(10, 10, 40, 30);
const QPoint InArea(20, 20);

// Puts one click zone on each frame, leading to the next frame and from the last back to frame 1.
// With 3 frames this gives 1 to 2, 2 to 3 and 3 to 1.
SimulationModel ClickModel(int frames)
{
    SimulationModel model;
    for (int f = 1; f <= frames; ++f) {
        TZone& zone = model.Frames.emplace_back().AddZone();
        zone = ZoneOf(zkClick, f < frames ? f + 1 : 1, Area);
        zone.Number = f;
    }
    return model;
}

// Overwrites bytes at the offset in place and returns the same path.
QString Patched(const QString& file, int offset, QByteArray bytes)
{
    QFile patched(file);
    EXPECT_TRUE(patched.open(QIODevice::ReadWrite));
    patched.seek(offset);
    patched.write(bytes);
    return file;
}

TEST_F(PlayerTest, UnknownVersionAsksWhetherToGoOn)
{
    ASSERT_TRUE(load(ClickModel(3), 3).loaded());
    click(InArea);
    ASSERT_EQ(player->currentFrame(), 2);
    // A two-frame file with two bytes at offset 2 overwritten, which the player must treat as an
    // unknown version.
    const QString unknown = Patched(write(ClickModel(2), 2, "unknown.dqf"), 2, QByteArray("\x0A\x01", 2));

    dialogs.answer(false);
    EXPECT_EQ(player->LoadSimulation(unknown).outcome, SimulationLoad::Outcome::Stopped);
    EXPECT_EQ(dialogs.texts(), QStringList{"This is an unknown version of the DQF file. Continue On?"});
    EXPECT_EQ(dialogs.beeps, 1);
    // The simulation held before stays.
    EXPECT_EQ(player->frameCount(), 3);

    dialogs.answer(true);
    EXPECT_TRUE(player->LoadSimulation(unknown).loaded());
    EXPECT_EQ(player->frameCount(), 3);
    // Accepting starts the new file at frame 1.
    EXPECT_EQ(player->currentFrame(), 1);
    click(InArea);
    EXPECT_EQ(player->currentFrame(), 2);
}

TEST_F(PlayerTest, AnotherFileTypeAsksWhetherToGoOn)
{
    SimulationModel model = ClickModel(2);
    model.FileType = 3;
    const QString file = write(model, 2);
    dialogs.answer(false);
    EXPECT_EQ(player->LoadSimulation(file).outcome, SimulationLoad::Outcome::Stopped);
    EXPECT_EQ(dialogs.texts(), QStringList{"This is an incorrect file type. Continue On?"});
    click(InArea);
    click(QPoint(150, 100));
    EXPECT_TRUE(incorrects.empty());
    // Declining left nothing loaded: clicks give no verdict and currentFrame stays 0.
    EXPECT_EQ(player->currentFrame(), 0);

    dialogs.answer(true);
    EXPECT_TRUE(player->LoadSimulation(file).loaded());
    click(InArea);
    EXPECT_EQ(player->currentFrame(), 2);
}

TEST_F(PlayerTest, FileThatCannotBeReadFailsTheLoad)
{
    const SimulationLoad missing = player->LoadSimulation(QString::fromStdString((folder / "none.dqf").string()));
    EXPECT_EQ(missing.outcome, SimulationLoad::Outcome::Failed);
    EXPECT_TRUE(missing.message.contains("none.dqf"));

    // A file cut to its first 40 bytes must fail with a message rather than load.
    const std::string cut = RichFile(dqf::LatestVersion).left(40).toStdString();
    const SimulationLoad damaged = player->LoadSimulation(QString::fromStdString(folder.write("cut.dqf", cut).string()));
    EXPECT_EQ(damaged.outcome, SimulationLoad::Outcome::Failed);
    EXPECT_FALSE(damaged.message.isEmpty());
}

TEST_F(PlayerTest, DamagedZonesAreReportedAndLeftOut)
{
    LogCapture log;
    // Runs from (180,100) to (240,160), past the 200 x 120 picture.
    TZone beyondPicture = ZoneOf(zkClick, 2, QRect(180, 100, 60, 60));
    TZone beyondLastFrame = ZoneOf(zkClick, 9, Area);
    // beyondLastFrame is listed first, so the log calls it zone 1 and beyondPicture zone 2; with 3
    // frames, its target 9 does not exist.
    ASSERT_TRUE(load({{beyondLastFrame, beyondPicture}}, 3).loaded());
    EXPECT_EQ(log.count({"test.dqf", "frame 1, zone 2", "outside"}), 1) << log.lines().join('\n').toStdString();
    EXPECT_EQ(log.count({"test.dqf", "frame 1, zone 1", "frame 9"}), 1) << log.lines().join('\n').toStdString();

    click(InArea);  // leads nowhere: the frame stays
    EXPECT_EQ(player->currentFrame(), 1);
    EXPECT_TRUE(incorrects.empty());
    // (190,110) is inside both the zone and the picture.
    click(QPoint(190, 110));  // the part inside the picture still answers
    EXPECT_EQ(player->currentFrame(), 2);
}

TEST_F(PlayerTest, EmbeddedCursorsShowAndBrokenOnesAreReported)
{
    LogCapture log;
    SimulationModel model = ClickModel(2);
    QImage arrow(16, 16, QImage::Format_ARGB32);
    arrow.fill(Qt::red);
    const QByteArray good = WriteCursorFile(arrow, QPoint(3, 4));
    const QByteArray bad("not a cursor");
    for (const QByteArray& cursor : {good, bad})
        model.CursorBlocks.push_back(QByteArray::fromStdString(Le32(static_cast<std::uint32_t>(cursor.size()))) + cursor);
    TZone& first = model.Frames[0].Zones()[0];
    first.ZoneFlags = ZoneFlag::HasCursor;
    first.CursorKind = ckEmbedded;
    first.CursorFileName = "pen.cur";
    first.CursorSlot = 0;
    TZone& broken = model.Frames[0].AddZone();
    broken = ZoneOf(zkCursor, 0, QRect(100, 60, 40, 40));
    // write renumbers zones in reading order, so this zone is logged as zone 2 whatever Number
    // says.
    broken.Number = 3;
    broken.CursorKind = ckEmbedded;
    broken.CursorFileName = "broken.cur";
    broken.CursorSlot = 1;
    ASSERT_TRUE(load(model, 2).loaded());

    EXPECT_EQ(log.count({"frame 1, zone 2", "broken.cur"}), 1) << log.lines().join('\n').toStdString();
    move(InArea);
    EXPECT_EQ(picture().cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(picture().cursor().hotSpot(), QPoint(3, 4));
    // (110,70) lies in the broken cursor's zone, which shows the plain arrow.
    move(QPoint(110, 70));
    EXPECT_EQ(picture().cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PlayerTest, SoundThatIsNoWaveIsReported)
{
    LogCapture log;
    SimulationModel model = ClickModel(2);
    model.Sounds.push_back("RIFF\x04\0\0\0WAVE");
    TZone& sound = model.Frames[0].AddZone();
    sound = ZoneOf(zkSound, 0);
    // Renumbered to zone 2 by write, as the log check below expects.
    sound.Number = 3;
    sound.SoundSlot = 0;
    // The faulty sound stops neither the load nor the click zone.
    ASSERT_TRUE(load(model, 2).loaded());
    EXPECT_EQ(log.count({"frame 1, zone 2", "sound"}), 1) << log.lines().join('\n').toStdString();
    click(InArea);
    EXPECT_EQ(player->currentFrame(), 2);
}

TEST_F(PlayerTest, ASimulationLoadedFromAVerdictReplacesTheFieldThatGaveIt)
{
    // Enter in a field whose zone leads to its own frame is the end: the host loads the next
    // simulation while the field's key is still being handled.
    const QString next = write(ClickModel(2), 2, "next.dqf");
    int loads = 0;
    // Loads inside the verdict callback, while the player is still handling the Return key.
    player->OnCorrectEvent = [&](TTXDemoQEngine& engine) {
        ++loads;
        EXPECT_TRUE(engine.LoadSimulation(next).loaded());
    };
    ASSERT_TRUE(load({{TextZone(zkTextEnter, 1, Area, 0, "done")}}, 2).loaded());
    ASSERT_EQ(player->entryFields().frameFields().size(), 1u);
    // A QPointer becomes null when the field is deleted, which shows when the deferred delete
    // runs.
    const QPointer<QWidget> field = player->entryFields().frameFields().front();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(loads, 1);
    // The field outlived the handling of its key, and goes afterwards.
    EXPECT_TRUE(field);
    // Runs the pending deleteLater calls.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(field);
    EXPECT_TRUE(player->entryFields().frameFields().empty());
    click(InArea);
    EXPECT_EQ(player->currentFrame(), 2);
}

}  // namespace
}  // namespace corvala::testing
