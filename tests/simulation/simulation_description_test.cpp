/*
 * Tests turning a JSON description of frames and zones into a simulation file, both through the
 * library call and through the command-line tool. SetUp writes three 64 x 48 pictures, an embedded
 * cursor and a sound into a temporary folder. describe() then writes simulation.json pointing at
 * those files, and BuildSimulationFile turns it into a .dqf file or returns an error text. The
 * round-trip test reads the built file back and compares SimulationToJson's dump with the
 * description field by field. The other tests check the exact or partial wording of the errors.
 */
#include "simulation_fixtures.h"

#include "platform/gif_encoder.h"
#include "simulation/simulation_description.h"
#include "simulation/simulation_dump.h"
#include "temp_folder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace corvala::testing {
namespace {

// Parses a dump into an object. A parse failure is recorded as a test failure that shows the whole
// text, and the object is still returned, so the caller's later checks fail instead of stopping
// the test.
QJsonObject parse(const std::string& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return document.object();
}

// Zones as an author writes them: only the fields that matter, numbers partly in hexadecimal,
// embedded cursors and sounds as files.
const char* const Zones = R"([
  [{"Kind": 3, "TargetFrame": 2, "Points": [[10, 5], [60, 20]], "ZoneFlags": 5, "RequireCtrl": true,
    "CursorKind": 22, "CursorFile": "cursors/Hand.cur"},
   {"Kind": 1, "TargetFrame": 2, "TextFlags": "0x00409040", "FontName": "Tahoma", "AnswerText": "Gr\u00fc\u00dfe",
    "Alternatives": ["Gruesse", "Gruss"], "Points": [[0, 30], [80, 44]]},
   {"Kind": 15, "SoundFile": "chime.wav"}],
  [{"Kind": 9, "TargetFrame": 3, "Shape": 4, "PointCount": 3, "Points": [[0, 0], [-5, 40], [30, 9]]},
   {"Kind": 7, "CursorKind": 23, "CursorFrame": 1, "CursorZone": 1}],
  [{"Kind": 6, "TargetFrame": 3, "TimerDelay": 40}]
])";

class Description : public ::testing::Test {
protected:
    // Writes the files the descriptions refer to. shot3 is a one-frame GIF with delay 100, so
    // frames come from both picture formats. The cursor file is 12 bytes and the sound 16 bytes,
    // the sizes the round-trip test expects in the dump.
    void SetUp() override
    {
        TestPicture(0, {64, 48}).save(QString::fromStdString((folder / "shot1.png").string()));
        TestPicture(1, {64, 48}).save(QString::fromStdString((folder / "shot2.png").string()));
        WriteGif(QString::fromStdString((folder / "shot3.gif").string()), {{TestPicture(2, {64, 48}), 100}});
        // The length is given explicitly because the literal starts with zero bytes, which would
        // otherwise end the string at its first byte.
        folder.write("cursors/hand.cur", std::string("\0\0\2\0\1\0cursor", 12));
        folder.write("chime.wav", "RIFF....WAVEfmt ");
    }

    // Writes simulation.json with one frame per entry of zones, taking frame i's picture from the
    // fixed list, so at most three frames can be described. The version text is pasted in unquoted
    // and must already be JSON: the default is the hex string "0x0110", and other tests pass the
    // number 272, which is the same value.
    std::filesystem::path describe(const QJsonArray& zones, const std::string& version = "\"0x0110\"")
    {
        QJsonArray frames;
        // Shot2.PNG differs in letter case from the saved shot2.png, and Zones names
        // cursors/Hand.cur for the saved hand.cur; the round-trip test expects the build to
        // succeed with both names.
        const char* pictures[] = {"shot1.png", "Shot2.PNG", "shot3.gif"};
        for (qsizetype i = 0; i < zones.size(); ++i)
            frames.append(QJsonObject{{"picture", pictures[i]}, {"zones", zones[i]}});
        const std::string text = "{\"version\": " + version + ", \"frames\": " +
                                 QJsonDocument(frames).toJson().toStdString() + "}";
        return folder.write("simulation.json", text);
    }

    TempFolder folder;
};

TEST_F(Description, DumpOfTheBuiltFileReproducesTheZones)
{
    const QJsonArray zones = QJsonDocument::fromJson(Zones).array();
    const auto output = folder / "built.dqf";
    // An empty string from BuildSimulationFile means the build succeeded.
    ASSERT_EQ(BuildSimulationFile(describe(zones), output), "");

    const SimulationReadResult read = ReadSimulationFile(output.string());
    ASSERT_TRUE(read.ok()) << read.error;
    const QJsonObject dump = parse(SimulationToJson(*read.simulation));
    // The version given as the text "0x0110" is expected back as the number 0x0110, and three
    // described frames give three frames and a recordTotal of 3.
    EXPECT_EQ(dump["version"].toInt(), 0x0110);
    EXPECT_EQ(dump["frameCount"].toInt(), 3);
    EXPECT_EQ(dump["recordTotal"].toInt(), 3);
    // Only frame 1's CursorFile adds a cursor block, reported by its 12-byte size; the chime is
    // the one 16-byte sound.
    EXPECT_EQ(dump["cursorBlocks"].toArray(), (QJsonArray{QJsonObject{{"size", 12}}}));
    EXPECT_EQ(dump["sounds"].toArray(), (QJsonArray{QJsonObject{{"size", 16}}}));
    const QJsonArray frames = dump["frames"].toArray();
    ASSERT_EQ(frames.size(), 3);
    for (qsizetype f = 0; f < zones.size(); ++f) {
        const QJsonArray described = zones[f].toArray();
        const QJsonArray dumped = frames[f].toObject()["zones"].toArray();
        ASSERT_EQ(dumped.size(), described.size());
        for (qsizetype z = 0; z < described.size(); ++z) {
            const QJsonObject zone = dumped[z].toObject();
            // Every dumped zone carries all 29 fields however few the description gave, so only
            // the described keys are compared below.
            EXPECT_EQ(zone.size(), 29);
            const QJsonObject wanted = described[z].toObject();
            for (auto it = wanted.begin(); it != wanted.end(); ++it) {
                // File names are not kept as given: the dump shows slots and the cursor's base
                // name instead, which are checked after the loop.
                if (it.key().endsWith("File"))
                    continue;
                QJsonValue want = it.value();
                // The hex text "0x00409040" is expected back as a plain number.
                if (it.key() == "TextFlags")
                    want = 0x00409040;
                // The dump lists all 30 outline points, so the described points are padded with
                // [0, 0]; for example, frame 2's three points become thirty.
                if (it.key() == "Points") {
                    QJsonArray padded = want.toArray();
                    while (padded.size() < 30)
                        padded.append(QJsonArray{0, 0});
                    want = padded;
                }
                EXPECT_EQ(zone[it.key()], want) << "frame " << f + 1 << ", zone " << z + 1 << ", " << it.key().toStdString();
            }
        }
    }
    // Frame 2's second zone names frame 1, zone 1 through CursorFrame and CursorZone, and is
    // expected to share slot 0, the slot of the only cursor block.
    const QJsonObject cursorReference = frames[1].toObject()["zones"].toArray()[1].toObject();
    EXPECT_EQ(cursorReference["CursorSlot"].toInt(), 0);
    // The stored name is the last path component without "cursors/", and it keeps the
    // description's letter case rather than the saved file's.
    EXPECT_EQ(frames[0].toObject()["zones"].toArray()[0].toObject()["CursorFileName"].toString(), "Hand.cur");
    EXPECT_EQ(frames[0].toObject()["zones"].toArray()[2].toObject()["SoundSlot"].toInt(), 0);
}

// Each case describes one faulty zone or version and only checks that the error contains the given
// text, so a message may go on after it. Frame and zone numbers in messages count from 1; for
// example, the second zone of the second frame is reported as "frame 2, zone 2".
TEST_F(Description, ErrorsNameTheFrameZoneAndField)
{
    struct Case {
        const char* zones;
        std::string version;
        std::string error;
    };
    const Case cases[] = {
        {R"([[{"Kind": 3, "TargetFrame": "two"}]])", "272", "frame 1, zone 1, TargetFrame: \"two\" is not a whole number"},
        {R"([[], [{"Kind": 3}, {"Kind": 1, "AnswerText": 5}]])", "272", "frame 2, zone 2, AnswerText: 5 is not a text"},
        {R"([[{"Kind": 3, "Targetframe": 2}]])", "272", "frame 1, zone 1, \"Targetframe\": unknown field"},
        {R"([[{"Kind": 3, "ZoneFlags": 300}]])", "272", "frame 1, zone 1, ZoneFlags: 300 is outside 0..255"},
        {R"([[{"Kind": 1, "AnswerText": "\u20ac"}]])", "272", "frame 1, zone 1, AnswerText: the character"},
        {R"([[{"Points": [[1, 2, 3]]}]])", "272", "frame 1, zone 1, Points: point 0"},
        {R"([[{"Kind": 7, "CursorKind": 22}]])", "272", "frame 1, zone 1, CursorFile: an embedded cursor"},
        {R"([[{"Kind": 7, "CursorKind": 22, "CursorFile": "none.cur"}]])", "272", "frame 1, zone 1, CursorFile: cannot read \"none.cur\""},
        {R"([[{"Kind": 3, "SoundFile": "chime.wav"}]])", "272", "frame 1, zone 1, SoundFile: only a sound zone"},
        {R"([[{"Kind": 15}]])", "272", "frame 1, zone 1, SoundFile: a sound zone (Kind 15) needs its WAV file"},
        {R"([[], [{"Kind": 13, "AnswerText": "K"}]])", "\"0x0105\"", "frame 2, zone 1, AnswerText: version 0x0105 cannot hold \"K\""},
        {R"([[{"Kind": 3}]])", "\"0x010A\"", "version: 0x010A is not a simulation file version"},
    };
    for (const Case& c : cases) {
        // Every case reuses the same description and output file names in the one temporary
        // folder.
        const std::string error = BuildSimulationFile(describe(QJsonDocument::fromJson(c.zones).array(), c.version), folder / "out.dqf");
        EXPECT_NE(error.find(c.error), std::string::npos) << "wanted: " << c.error << "\ngot:    " << error;
    }
}

// Unlike the cases above, these errors must match exactly. The test refuses a picture whose size
// differs from frame 1's 64 x 48, a missing or unreadable picture, an empty frame list and text
// that is not JSON.
TEST_F(Description, PicturesMustBeReadableAndOfOneSize)
{
    TestPicture(3, {20, 20}).save(QString::fromStdString((folder / "small.png").string()));
    // Writes the given frames array under version 272 (0x0110) and builds it; the zones are left
    // out because only the pictures are under test.
    const auto build = [&](const std::string& frames) {
        return BuildSimulationFile(folder.write("d.json", "{\"version\": 272, \"frames\": " + frames + "}"), folder / "out.dqf");
    };
    EXPECT_EQ(build(R"([{"picture": "shot1.png"}, {"picture": "missing.png"}])"),
              "frame 2, picture: cannot read the picture \"missing.png\"");
    EXPECT_EQ(build(R"([{"picture": "shot1.png"}, {"picture": "small.png"}])"),
              "frame 2, picture: \"small.png\" is 20 x 20, not the 64 x 48 of frame 1");
    EXPECT_EQ(build(R"([{"zones": []}])"), "frame 1, picture: the path of the frame's PNG or GIF picture is missing");
    EXPECT_EQ(build(R"([])"), "frames: a description needs an array of at least one frame");
    // The description stops right after "version":, so parsing fails; only the words "not JSON"
    // are checked.
    EXPECT_NE(BuildSimulationFile(folder.write("bad.json", "{\"version\": "), folder / "out.dqf").find("not JSON"), std::string::npos);
}

// Runs the tool as a separate process three times: dqf build, then dqf dump of the result, then
// dqf dump of a file cut short inside its image block.
TEST_F(Description, ToolBuildsAndDumpsAndReportsBrokenFiles)
{
    // The tool's path is built from CORVALA_TEST_BINARY_DIR, so the tool must already be built in
    // that tree when this test runs.
    const QString tool = QString(CORVALA_TEST_BINARY_DIR) + "/tools/corvala-tool/corvala-tool";
    const QString output = QString::fromStdString((folder / "tool.dqf").string());
    QProcess build;
    build.start(tool, {"dqf", "build", QString::fromStdString(describe(QJsonDocument::fromJson(Zones).array()).string()), output});
    // Each run is given up to 60 seconds, and a timeout fails the test before any exit code is
    // read.
    ASSERT_TRUE(build.waitForFinished(60000));
    ASSERT_EQ(build.exitCode(), 0) << build.readAllStandardError().toStdString();

    QProcess dump;
    dump.start(tool, {"dqf", "dump", output});
    ASSERT_TRUE(dump.waitForFinished(60000));
    EXPECT_EQ(dump.exitCode(), 0);
    // The dump goes to standard output as JSON, and frame 3's timer zone is expected to keep its
    // delay of 40.
    const QJsonObject json = parse(dump.readAllStandardOutput().toStdString());
    EXPECT_EQ(json["frames"].toArray()[2].toObject()["zones"].toArray()[0].toObject()["TimerDelay"].toInt(), 40);

    // Keeps only the first 40 bytes: the 12 header bytes and the start of the image, so the image
    // block is cut short.
    const auto broken = folder.write("broken.dqf", readFile(output.toStdString()).substr(0, 40));
    QProcess refused;
    refused.start(tool, {"dqf", "dump", QString::fromStdString(broken.string())});
    ASSERT_TRUE(refused.waitForFinished(60000));
    EXPECT_NE(refused.exitCode(), 0);
    // A refused file must print nothing on standard output and must explain itself on standard
    // error.
    EXPECT_TRUE(refused.readAllStandardOutput().isEmpty());
    EXPECT_NE(refused.readAllStandardError().toStdString().find("the image block of"), std::string::npos);
}

}  // namespace
}  // namespace corvala::testing
