/*
 * Checks ReadSimulation against files built byte by byte with the fixtures' FileOf, FrameRecord,
 * ZoneRecord and the LayoutA or LayoutB zone layouts, across format versions. readOk reads a file
 * that should load, and zoneOf picks one decoded TZone by 1-based frame and zone ordinal. Each
 * test compares decoded zone fields, the model's shared CursorBlocks and Sounds lists, or the
 * error text with what the version should yield. Refused files leave no simulation. A file with
 * more frame records than frames keeps what it read alongside its error.
 */
#include "simulation_fixtures.h"

#include "simulation/simulation.h"

#include <gtest/gtest.h>

namespace corvala::testing {
namespace {

// Frames is indexed from 0 while frame counts from 1, so frame 1 reads index 0. at() throws for a
// frame past the end, and a null zone from GetZone becomes out_of_range too, so a missing zone
// fails the test instead of crashing it.
const TZone& zoneOf(const SimulationReadResult& result, int frame, int ordinal)
{
    const TZone* zone = result.simulation->model.Frames.at(static_cast<std::size_t>(frame - 1)).GetZone(ordinal);
    if (!zone)
        throw std::out_of_range("no such zone");
    return *zone;
}

// EXPECT rather than ASSERT, so a failed read is reported with its error text and the result is
// still handed back to the caller.
SimulationReadResult readOk(const QByteArray& file)
{
    SimulationReadResult result = ReadSimulation(file);
    EXPECT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(result.simulation.has_value());
    return result;
}

TEST(SimulationReader, VersionsBeforeAKindSkipItsDataAndKeepTheCommonFields)
{
    // 0x0101 knows neither cursor zones nor key presses; what follows their common fields is not
    // read, and the next zone starts where ZoneLength says.
    const auto result = readOk(FileOf(0x0101, 2, {FrameRecord({ZoneRecord(LayoutA(zkCursor, 0, 2, "\x16x.cur")),
                                                                 ZoneRecord(LayoutA(zkKeyPress, 0, 2, "K")),
                                                                 ZoneRecord(LayoutA(zkClick, 0, 2, {}, 5, 6, 7, 8))})}));
    // Cursor fields keep their defaults (kind 0, no file name, slot -1) because 0x0101 reads none
    // of the cursor data. The common fields, such as the points, are still read.
    const TZone& cursor = zoneOf(result, 1, 1);
    EXPECT_EQ(cursor.Kind, zkCursor);
    EXPECT_EQ(cursor.CursorKind, 0);
    EXPECT_EQ(cursor.CursorFileName, "");
    EXPECT_EQ(cursor.CursorSlot, -1);
    EXPECT_EQ(cursor.Points[1], (ZonePoint{3, 4}));
    // The key-press answer stays empty because its text is skipped along with the rest of the
    // kind's data.
    EXPECT_EQ(zoneOf(result, 1, 2).AnswerText, "");
    // The click lands on its own values (5, 6) and (7, 8), which would fail if the skipped bytes
    // of the two zones before it were taken as the start of the next zone.
    const TZone& click = zoneOf(result, 1, 3);
    EXPECT_EQ(click.Number, 3);
    EXPECT_EQ(click.Points[0], (ZonePoint{5, 6}));
    EXPECT_EQ(click.Points[1], (ZonePoint{7, 8}));
    // Nothing reaches the shared cursor list. Frame 2 is declared but has no record, so it stays
    // empty.
    EXPECT_TRUE(result.simulation->model.CursorBlocks.empty());
    EXPECT_EQ(result.simulation->model.Frames[1].Count(), 0);
}

TEST(SimulationReader, FlagByteAndModifierKeysCountFromTheirVersions)
{
    struct Case {
        std::uint16_t version;
        std::uint8_t flags;
        bool modifiers;
    };
    // The same zone with flag byte 0x1C under three versions. 0x0102 leaves ZoneFlags at 0. 0x0103
    // keeps 0x1C but derives no modifier keys. 0x0104 also sets all three Require fields from it.
    for (const Case c : {Case{0x0102, 0, false}, Case{0x0103, 0x1C, false}, Case{0x0104, 0x1C, true}}) {
        const auto result = readOk(FileOf(c.version, 1, {FrameRecord({ZoneRecord(LayoutA(zkClick, 0x1C, 1))})}));
        const TZone& zone = zoneOf(result, 1, 1);
        EXPECT_EQ(zone.ZoneFlags, c.flags) << std::hex << c.version;
        EXPECT_EQ(zone.RequireCtrl, c.modifiers);
        EXPECT_EQ(zone.RequireAlt, c.modifiers);
        EXPECT_EQ(zone.RequireShift, c.modifiers);
    }
}

TEST(SimulationReader, TimersOfBothEras)
{
    const std::string noZones = FrameRecord({});
    // Before 0x0110 the target byte is the delay (0 meaning 10) and the target is the next frame.
    const auto old = readOk(FileOf(0x0105, 5, {noZones, noZones, noZones,
                                               FrameRecord({ZoneRecord(LayoutA(zkTimer, 0, 0)), ZoneRecord(LayoutA(zkTimer, 0, 3))})}));
    // Before 0x0110 a target byte of 0 gives the delay 10. The target is frame 5, the one after
    // the zone's frame 4, whatever the byte holds.
    EXPECT_EQ(zoneOf(old, 4, 1).TimerDelay, 10);
    EXPECT_EQ(zoneOf(old, 4, 1).TargetFrame, 5);
    EXPECT_EQ(zoneOf(old, 4, 2).TimerDelay, 3);
    EXPECT_EQ(zoneOf(old, 4, 2).TargetFrame, 5);

    // In 0x0110 LayoutB carries the target frame and the delay in fields of their own. A delay of
    // 0 still reads as 10, the target 7 is taken as written, and a click given 25 keeps delay 0.
    const auto latest = readOk(FileOf(0x0110, 4, {noZones, noZones, noZones,
                                                  FrameRecord({ZoneRecord(LayoutB(true, zkTimer, 0, 0, 0, 7, 0)),
                                                               ZoneRecord(LayoutB(true, zkTimer, 0, 0, 0, 2, 25)),
                                                               ZoneRecord(LayoutB(true, zkClick, 0, 0, 0, 2, 25))})}));
    EXPECT_EQ(zoneOf(latest, 4, 1).TimerDelay, 10);
    EXPECT_EQ(zoneOf(latest, 4, 1).TargetFrame, 7);
    EXPECT_EQ(zoneOf(latest, 4, 2).TimerDelay, 25);
    EXPECT_EQ(zoneOf(latest, 4, 3).TimerDelay, 0);  // only timers take the delay
}

TEST(SimulationReader, OutlinesKeepPointCountOnlyForPolygons)
{
    // Run under 0x0109 and 0x0110. The first LayoutB argument says whether the zone carries the
    // delay field, which only the 0x0110 file has here.
    for (const std::uint16_t version : {0x0109, 0x0110}) {
        const bool delay = version == 0x0110;
        const auto result = readOk(FileOf(version, 1, {FrameRecord({ZoneRecord(LayoutB(delay, zkClick, 0, 2, 9, 1)),
                                                                    ZoneRecord(LayoutB(delay, zkClick, 0, 4, 9, 1)),
                                                                    ZoneRecord(LayoutB(delay, zkClick, 0, 1, 9, 1))})}));
        // Shape 2 drops the written count of 9 to 0, yet all 30 points are still read: Points[0]
        // is (1, 0) and Points[29] is (30, -29).
        const TZone& rectangle = zoneOf(result, 1, 1);
        EXPECT_EQ(rectangle.Shape, 2);
        EXPECT_EQ(rectangle.PointCount, 0);
        EXPECT_EQ(rectangle.Points[0], (ZonePoint{1, 0}));
        EXPECT_EQ(rectangle.Points[29], (ZonePoint{30, -29}));
        // Shape 4 keeps its count of 9, while shape 1 drops it to 0 like the rectangle.
        EXPECT_EQ(zoneOf(result, 1, 2).PointCount, 9);
        EXPECT_EQ(zoneOf(result, 1, 3).PointCount, 0);
    }
}

TEST(SimulationReader, TextBlockFieldsFollowTheVersion)
{
    const std::string answer = Text("ok");
    // tfLink and tfAlternatives are set in every file; only the versions that know them read them.
    const std::uint32_t flags = tfBackColor | tfLink | tfFontName | tfAnswer | tfAlternatives;
    struct Case {
        std::uint16_t version;
        std::string backColor;
        bool links;
        bool alternatives;
    };
    // The back colour takes 16 bits up to 0x0107 and 32 bits in 0x0108. Link bytes appear from
    // 0x0105 and alternatives from 0x0107. Each case writes only the fields its version reads.
    for (const Case& c : {Case{0x0104, Le16(0x12), false, false}, Case{0x0105, Le16(0x12), true, false},
                          Case{0x0107, Le16(0x12), true, true}, Case{0x0108, Le32(0x12), true, true}}) {
        // Built in the order the reader takes the fields: flags, back colour, link frame and zone
        // bytes (2 and 3), font name and answer. When the version has alternatives, a count byte
        // of 2 and the two texts follow.
        std::string block = Le32(flags) + c.backColor + (c.links ? "\x02\x03" : "") + Text("Tahoma") + answer;
        if (c.alternatives)
            block += std::string("\x02", 1) + Text("first") + Text("second");
        const auto result = readOk(FileOf(c.version, 1, {FrameRecord({ZoneRecord(LayoutA(zkText, 0, 1, block))})}));
        const TZone& zone = zoneOf(result, 1, 1);
        // TextFlags keeps every bit as written, including tfLink and tfAlternatives under versions
        // that read neither field.
        EXPECT_EQ(zone.TextFlags, flags);
        EXPECT_EQ(zone.BackColor, 0x12) << std::hex << c.version;
        EXPECT_EQ(zone.LinkFrame, c.links ? 2 : 0);
        EXPECT_EQ(zone.LinkZone, c.links ? 3 : 0);
        EXPECT_EQ(zone.FontName, "Tahoma");
        EXPECT_EQ(zone.AnswerText, "ok");
        EXPECT_EQ(zone.Alternatives, c.alternatives ? std::vector<std::string>({"first", "second"}) : std::vector<std::string>());
    }
}

TEST(SimulationReader, AddressFieldsUseCourierNewFromTheirVersion)
{
    const std::string block = Le32(tfFontName | tfAnswer) + Text("Arial") + Text("10.0.0.1");
    const auto address = readOk(FileOf(0x0107, 1, {FrameRecord({ZoneRecord(LayoutA(zkAddress, 0, 1, block))})}));
    // The Arial in the block is consumed, since the answer after it reads correctly, but the font
    // is reported as Courier New.
    EXPECT_EQ(zoneOf(address, 1, 1).FontName, "Courier New");
    EXPECT_EQ(zoneOf(address, 1, 1).AnswerText, "10.0.0.1");
    const auto before = readOk(FileOf(0x0106, 1, {FrameRecord({ZoneRecord(LayoutA(zkAddress, 0, 1, block))})}));
    // Under 0x0106 no text block is read for an address zone: flags stay 0 and the font name stays
    // empty.
    EXPECT_EQ(zoneOf(before, 1, 1).TextFlags, 0u);
    EXPECT_EQ(zoneOf(before, 1, 1).FontName, "");
}

TEST(SimulationReader, CursorsAndSoundsGoToTheirListsInReadingOrder)
{
    const std::string embedded = std::string("\x16", 1) + Text("a.cur") + Le32(3) + "abc";
    const std::string second = std::string("\x16", 1) + Text("b.ani") + Le32(2) + "de";
    const std::string reference = std::string("\x17\x01\x02", 3);
    const std::string sound = Le32(4) + "RIFF";
    const auto result = readOk(FileOf(0x0107, 3, {FrameRecord({ZoneRecord(LayoutA(zkCursor, 0, 1, embedded)),
                                                               ZoneRecord(LayoutA(zkClick, ZoneFlag::HasCursor, 2, second))}),
                                                  FrameRecord({ZoneRecord(LayoutA(zkSound, 0, 0, sound))}),
                                                  FrameRecord({ZoneRecord(LayoutA(zkCursor, 0, 3, reference)),
                                                               ZoneRecord(LayoutA(zkDrop, ZoneFlag::HasCursor, 3, "\x15"))})}));
    const SimulationModel& model = result.simulation->model;
    ASSERT_EQ(model.CursorBlocks.size(), 2u);
    // Cursor blocks keep their 4-byte length prefix (3 then "abc" makes 7 bytes), while the sound
    // below is stored without one.
    EXPECT_EQ(model.CursorBlocks[0], QByteArray("\3\0\0\0abc", 7));
    EXPECT_EQ(model.CursorBlocks[1], QByteArray("\2\0\0\0de", 6));
    // The click carries a cursor only because of its HasCursor flag. Its block becomes slot 1, the
    // second in reading order.
    EXPECT_EQ(zoneOf(result, 1, 2).CursorFileName, "b.ani");
    EXPECT_EQ(zoneOf(result, 1, 2).CursorSlot, 1);
    ASSERT_EQ(model.Sounds.size(), 1u);
    EXPECT_EQ(model.Sounds[0], QByteArray("RIFF"));
    // Sounds are numbered in their own list, so the first sound gets slot 0 regardless of the
    // cursor blocks before it.
    EXPECT_EQ(zoneOf(result, 2, 1).SoundSlot, 0);
    // A reference takes over the slot of the zone it names, here frame 1, zone 2, rather than
    // adding a block.
    EXPECT_EQ(zoneOf(result, 3, 1).CursorKind, ckReference);
    EXPECT_EQ(zoneOf(result, 3, 1).CursorSlot, 1);  // zone 2 of frame 1
    // Kind byte 21 is kept as the kind but adds no block, so the slot stays -1.
    EXPECT_EQ(zoneOf(result, 3, 2).CursorKind, 21);
    EXPECT_EQ(zoneOf(result, 3, 2).CursorSlot, -1);
}

TEST(SimulationReader, HeaderCasesThatAreNotErrors)
{
    const auto noRecords = readOk(FileOf(0x0110, 3, {}, 1, 7));
    // A file type of 7 is not refused. The reader keeps it and leaves judging it to the caller.
    EXPECT_EQ(noRecords.simulation->header.fileType, 7);  // judged by the caller
    EXPECT_EQ(noRecords.simulation->picture.frameCount(), 3);
    ASSERT_EQ(noRecords.simulation->model.Frames.size(), 3u);
    for (const TFrame& frame : noRecords.simulation->model.Frames)
        EXPECT_EQ(frame.Count(), 0);

    // More records than frames: the frames that exist keep their records, and the load fails.
    const std::string oneZone = FrameRecord({ZoneRecord(LayoutA(zkClick, 0, 2))});
    // Unlike the refusals below, this read returns its error together with a simulation holding
    // what was read before the third record.
    const auto surplus = ReadSimulation(FileOf(0x0104, 2, {oneZone, oneZone, oneZone}));
    EXPECT_EQ(surplus.error, "frame record 3 has no frame: the picture has 2 frames");
    ASSERT_TRUE(surplus.simulation);
    EXPECT_EQ(surplus.simulation->model.Frames[1].GetZone(1)->Number, 2);
}

TEST(SimulationReader, RefusesFilesThatDoNotHoldTogether)
{
    // A click zone with target byte 1 and optional kind data and flags, used for the cursor and
    // reference cases.
    const auto click = [](const std::string& kindData = {}, int flags = 0) {
        return ZoneRecord(LayoutA(zkClick, flags, 1, kindData));
    };
    const std::string textBlock = Le32(tfAnswer) + Text("answer");
    struct Case {
        const char* what;
        QByteArray file;
        std::string error;
    };
    // A valid one-frame 0x0110 file with no records, from which the cut and altered files are
    // made.
    const QByteArray valid = FileOf(0x0110, 1, {});
    std::string goodGifBadOrigin = valid.toStdString();
    // Changing only byte 0 to 3 makes the header report ImageOrigin 3 while the image block stays
    // intact.
    goodGifBadOrigin[0] = 3;
    const Case cases[] = {
        {"short header", valid.left(11), "the file is shorter than its 12-byte header"},
        {"unknown version", FileOf(0x010A, 1, {}), "unknown version 0x010A"},
        {"unknown origin", QByteArray::fromStdString(goodGifBadOrigin), "unknown ImageOrigin 3"},
        {"image from the start", FileOf(0x0110, 1, {}, 0), "the image block is not a readable GIF image"},
        {"image from the end", FileOf(0x0110, 1, {}, 2), "the image block of"},
        {"cut image", valid.left(valid.size() - 1), "the image block of"},
        {"record length below 4", FileOf(0x0103, 1, {Le16(3) + "\0\0"}), "frame 1: RecordLength 3 is below 4"},
        {"record past the file", FileOf(0x0103, 1, {Le16(40) + "\0\0"}), "frame 1: the frame record runs past the end of the file"},
        {"zone length below 2", FileOf(0x0103, 1, {FrameRecord({Le16(1) + std::string(14, '\0')})}),
         "frame 1, zone 1: ZoneLength 1 is below 2"},
        {"zone past its record", FileOf(0x0103, 1, {FrameRecord({Le16(30) + std::string(14, '\0')})}),
         "frame 1, zone 1: the zone record runs past the end of the frame record"},
        {"text block past its zone",
         FileOf(0x0103, 1, {FrameRecord({ZoneRecord(LayoutA(zkText, 0, 1, textBlock.substr(0, 6))), click()})}),
         "frame 1, zone 1: AnswerText has no end within the zone record"},
        {"fixed fields past the zone", FileOf(0x0110, 1, {FrameRecord({ZoneRecord(LayoutB(false, zkClick, 0, 0, 0, 1))})}),
         "frame 1, zone 1: TimerDelay runs past the end of the zone record"},
        {"cursor kind above 23", FileOf(0x0103, 1, {FrameRecord({click("\x18", ZoneFlag::HasCursor)})}),
         "frame 1, zone 1: CursorKind 24 is above 23"},
        {"cursor bytes past the zone",
         FileOf(0x0103, 1, {FrameRecord({click(std::string("\x16", 1) + Text("c.cur") + Le32(1000) + "abc", ZoneFlag::HasCursor)})}),
         "frame 1, zone 1: the cursor bytes runs past the end of the zone record"},
        {"sound past the zone", FileOf(0x0107, 1, {FrameRecord({ZoneRecord(LayoutA(zkSound, 0, 1, Le32(0xFFFFFFFF) + "RIFF"))})}),
         "frame 1, zone 1: the sound bytes runs past the end of the zone record"},
        {"cursor reference to itself", FileOf(0x0103, 1, {FrameRecord({click("\x17\x01\x01", ZoneFlag::HasCursor)})}),
         "frame 1, zone 1: the cursor reference names frame 1, zone 1, which is not a zone read before this one"},
        {"cursor reference to a later frame",
         FileOf(0x0103, 2, {FrameRecord({click("\x17\x02\x01", ZoneFlag::HasCursor)}), FrameRecord({click()})}),
         "the cursor reference names frame 2, zone 1"},
        {"cursor reference to frame 0", FileOf(0x0103, 1, {FrameRecord({click(), click(std::string("\x17\0\x01", 3), ZoneFlag::HasCursor)})}),
         "frame 1, zone 2: the cursor reference names frame 0, zone 1"},
        {"polygon of 31 points", FileOf(0x0109, 1, {FrameRecord({ZoneRecord(LayoutB(false, zkClick, 0, 4, 31, 1))})}),
         "frame 1, zone 1: PointCount 31 is above 30"},
        {"zones past the record", FileOf(0x0103, 1, {Le16(4) + std::string("\x02\0", 2)}),
         "frame 1, zone 1: ZoneLength runs past the end of the frame record"},
    };
    for (const Case& c : cases) {
        const SimulationReadResult result = ReadSimulation(c.file);
        EXPECT_FALSE(result.ok()) << c.what;
        // Errors are matched as substrings, so cases such as "the image block of" need only the
        // fixed start of a longer message.
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.what << ": " << result.error;
        // Every refusal here also leaves the simulation empty.
        EXPECT_FALSE(result.simulation) << c.what;  // nothing half-built to use
    }
}

}  // namespace
}  // namespace corvala::testing
