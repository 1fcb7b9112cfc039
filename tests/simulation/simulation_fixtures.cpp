/*
 * Builds the data the simulation tests share: coloured pictures, a five-frame model that uses
 * whatever the given version can store, and byte strings assembled by hand for checking the reader
 * apart from the writer. RichModel sets each zone field only when the version's
 * dqf::FormatFeatures allow it, so the same call yields a smaller model for an older version.
 * Embedded cursors and sounds go into lists on the model, and a zone keeps the list index as its
 * slot. For that reason frame 1 must be filled before frame 4, whose cursor zone copies frame 1's
 * slot. The Le16 and Le32 helpers underlie every hand-made record and header.
 */
#include "simulation_fixtures.h"

#include "platform/gif_encoder.h"
#include "simulation/simulation_writer.h"

#include <QPainter>

#include <stdexcept>

namespace corvala::testing {

QImage TestPicture(int index, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // The hue steps 47 degrees per index, so index 2 gives 94 and index 8 gives 16 (376 mod 360).
    // A 3 x 3 black square at x = index % width adds a second difference between pictures.
    image.fill(QColor::fromHsv((index * 47) % 360, 200, 220));
    QPainter painter(&image);
    painter.fillRect(index % size.width(), 1, 3, 3, Qt::black);
    return image;
}

std::vector<QImage> TestPictures(int count, QSize size)
{
    std::vector<QImage> pictures;
    for (int i = 0; i < count; ++i)
        pictures.push_back(TestPicture(i, size));
    return pictures;
}

namespace {

// Prefixes the cursor bytes with their length as 4 little-endian bytes: 16 bytes become a 20-byte
// block starting 10 00 00 00. The malformed-file test checks that every block it reads has this
// shape.
QByteArray cursorBlock(const QByteArray& cursor)
{
    QByteArray block = QByteArray::fromStdString(Le32(static_cast<std::uint32_t>(cursor.size())));
    return block + cursor;
}

// A rectangle zone uses only the first two points, top-left then bottom-right; the other points
// keep their values.
void setRectangle(TZone& zone, int left, int top, int right, int bottom)
{
    zone.Points[0] = {left, top};
    zone.Points[1] = {right, bottom};
}

// Frame 1: a click with a stock cursor and Ctrl, an entry field with every text field, a timer,
// and a cursor zone with an embedded cursor.
void addFirstFrame(TFrame& frame, SimulationModel& model, const dqf::FormatFeatures& features)
{
    TZone& click = frame.AddZone();
    click.Kind = zkClick;
    click.TargetFrame = 2;
    setRectangle(click, 2, 3, 10, 8);
    // Each field is set only when the version's features include it, so a field the version lacks
    // stays at its default.
    if (features.zoneFlags) {
        click.ZoneFlags = ZoneFlag::HasCursor;
        click.CursorKind = 21;
    }
    if (features.modifierKeys) {
        // Ctrl is marked both as a flag bit and as a boolean. The |= keeps HasCursor when both
        // features are present.
        click.ZoneFlags |= ZoneFlag::RequireCtrl;
        click.RequireCtrl = true;
    }

    TZone& entry = frame.AddZone();
    entry.Kind = zkTextEnter;
    entry.TargetFrame = 2;
    setRectangle(entry, 0, 10, 20, 14);
    entry.TextFlags = tfMasked | tfBorder | tfFontSize | tfFontColor | tfBackColor | tfAnswerFrom | tfFontName | tfAnswer | tfBold;
    entry.FontSize = 11;
    // 0x80000008 has its top bit set, so the stored int32 colour is negative.
    entry.FontColor = static_cast<std::int32_t>(0x80000008);
    // Only with wideBackColor is the colour wider than one byte; otherwise 0x12 is used.
    entry.BackColor = features.wideBackColor ? 0x00C0FFEE : 0x12;
    entry.SourceFrame = 1;
    entry.SourceZone = 2;
    entry.FontName = "Arial";
    entry.AnswerText = "r\xe9sum\xe9";
    if (features.links) {
        entry.TextFlags |= tfLink;
        entry.LinkFrame = 2;
        entry.LinkZone = 2;
    }
    if (features.alternativesAndKeys) {
        entry.TextFlags |= tfAlternatives;
        entry.Alternatives = {"resume", "", "CV"};
    }

    TZone& timer = frame.AddZone();
    timer.Kind = zkTimer;
    // With the timer-delay field, the zone targets frame 4 with a delay of 300; without it, the
    // target is frame 2 and the delay 7.
    timer.TargetFrame = features.timerDelayField ? 4 : 2;
    timer.TimerDelay = features.timerDelayField ? 300 : 7;

    TZone& cursor = frame.AddZone();
    cursor.Kind = zkCursor;
    setRectangle(cursor, 12, 0, 23, 5);
    if (features.cursorZones) {
        cursor.CursorKind = ckEmbedded;
        cursor.CursorFileName = "pointer.cur";
        // The slot is the list size read before push_back, which is the index of the block added
        // next; here that is 0, as no cursor block exists yet.
        cursor.CursorSlot = static_cast<std::int32_t>(model.CursorBlocks.size());
        model.CursorBlocks.push_back(cursorBlock(QByteArray("\0\0\2\0cursor bytes", 16)));
    }
}

// Frame 2: a key press with Shift, an address field, a sound, drag zones (outlined ones in
// layout B) and a zone of a kind without meaning.
void addSecondFrame(TFrame& frame, SimulationModel& model, const dqf::FormatFeatures& features)
{
    TZone& key = frame.AddZone();
    key.Kind = zkKeyPress;
    key.TargetFrame = 3;
    // The key text is set only when alternativesAndKeys holds; the description test expects
    // version 0x0105 to refuse such text.
    if (features.alternativesAndKeys)
        key.AnswerText = "K";
    if (features.modifierKeys) {
        key.ZoneFlags = ZoneFlag::RequireShift | ZoneFlag::RequireAlt;
        key.RequireShift = key.RequireAlt = true;
    }

    TZone& address = frame.AddZone();
    address.Kind = zkAddress;
    address.TargetFrame = 3;
    if (features.addressesAndSounds) {
        address.TextFlags = tfFontName | tfAnswer | tfRequired;
        address.FontName = AddressFontName;
        address.AnswerText = "192.168.  1.  1";
    }

    TZone& sound = frame.AddZone();
    sound.Kind = zkSound;
    if (features.addressesAndSounds) {
        sound.SoundSlot = static_cast<std::int32_t>(model.Sounds.size());
        model.Sounds.push_back(QByteArray("RIFF\x10\0\0\0WAVEfmt data", 20));
    }

    TZone& drag = frame.AddZone();
    drag.Kind = zkDragLeft;
    drag.TargetFrame = 4;
    // Outline versions get coordinates outside 16 bits (-5, -6 and 70000) and a second zone with
    // all 30 points. Other versions get 65535, the largest 16-bit value.
    if (features.outline) {
        drag.Shape = 1;
        setRectangle(drag, -5, -6, 70000, 8);
        TZone& polygon = frame.AddZone();
        polygon.Kind = zkDragRight;
        polygon.TargetFrame = 4;
        polygon.Shape = 4;
        // Point i is (3i - 40, 100 - i), running from (-40, 100) to (47, 71), so both negative and
        // positive x appear.
        polygon.PointCount = 30;
        for (int i = 0; i < 30; ++i)
            polygon.Points[static_cast<std::size_t>(i)] = {i * 3 - 40, 100 - i};
    } else {
        setRectangle(drag, 65535, 0, 65535, 65535);
    }

    TZone& unknown = frame.AddZone();
    // Kind 200 and target 255 are values without meaning, both fitting in one byte.
    unknown.Kind = 200;
    unknown.TargetFrame = 255;
}

// Frame 4 (frame 3 has no zones): a cursor zone reusing frame 1's embedded cursor, a drop zone
// with a cursor of its own, and a zone that leads to its own frame.
void addFourthFrame(TFrame& frame, SimulationModel& model, const dqf::FormatFeatures& features)
{
    TZone& reference = frame.AddZone();
    reference.Kind = zkCursor;
    if (features.cursorZones) {
        // The reference names frame 1, zone 4 (the embedded cursor zone added fourth by
        // addFirstFrame) and copies that zone's slot. So addFirstFrame must have run, and
        // GetZone(4) must find that zone.
        reference.CursorKind = ckReference;
        reference.CursorFrame = 1;
        reference.CursorZone = 4;
        reference.CursorSlot = model.Frames[0].GetZone(4)->CursorSlot;
    }

    TZone& drop = frame.AddZone();
    drop.Kind = zkDrop;
    drop.TargetFrame = 5;
    if (features.zoneFlags) {
        drop.ZoneFlags = ZoneFlag::HasCursor;
        drop.CursorKind = ckEmbedded;
        drop.CursorFileName = "drop.ani";
        // This second embedded cursor gets slot 1 when frame 1's cursor zone took slot 0, and slot
        // 0 when cursorZones is off.
        drop.CursorSlot = static_cast<std::int32_t>(model.CursorBlocks.size());
        model.CursorBlocks.push_back(cursorBlock(QByteArray("RIFF animated", 13)));
    }

    TZone& end = frame.AddZone();
    end.Kind = zkMouseEnter;
    end.TargetFrame = 4;
    setRectangle(end, 0, 0, 23, 15);
}

}  // namespace

// Frames 3 and 5 are left without zones. A version unknown to FeaturesOf throws invalid_argument.
SimulationModel RichModel(std::uint16_t version)
{
    const auto features = dqf::FeaturesOf(version);
    if (!features)
        throw std::invalid_argument("no such version");
    SimulationModel model;
    model.Version = version;
    model.Frames.resize(5);
    addFirstFrame(model.Frames[0], model, *features);
    addSecondFrame(model.Frames[1], model, *features);
    addFourthFrame(model.Frames[3], model, *features);
    // Zones are numbered from 1 across all frames in order. With outlines, frame 1 gets 1-4, frame
    // 2's six zones get 5-10 and frame 4's three zones get 11-13.
    std::int32_t number = 0;
    for (TFrame& frame : model.Frames)
        for (TZone& zone : frame.Zones())
            zone.Number = ++number;
    return model;
}

QByteArray RichFile(std::uint16_t version)
{
    // Writes the model with five test pictures, one per frame; a write failure throws with the
    // writer's message.
    const SimulationWriteResult written = WriteSimulation(RichModel(version), TestPictures(5));
    if (!written.ok())
        throw std::runtime_error(written.error);
    return written.file;
}

// Writes the low byte first, so 0x0110 becomes 10 01; bits above the sixteenth are dropped.
std::string Le16(unsigned value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// Writes the low half then the high half, so 0x12345678 becomes 78 56 34 12.
std::string Le32(std::uint32_t value)
{
    return Le16(value & 0xFFFF) + Le16(value >> 16);
}

std::string Text(const std::string& value)
{
    return value + std::string(1, '\0');
}

std::string ZoneRecord(const std::string& body)
{
    // The length counts its own two bytes: a 20-byte body gets the prefix 22, written 16 00.
    return Le16(static_cast<unsigned>(body.size() + 2)) + body;
}

// Kind, flags and target are narrowed to one byte and the corners to 16 bits, so negative corners
// come out in two's complement.
std::string LayoutA(int kind, int flags, int target, const std::string& kindData, int left, int top, int right, int bottom)
{
    return std::string{static_cast<char>(kind), static_cast<char>(flags)} + Le16(left) + Le16(top) + Le16(right) +
           Le16(bottom) + std::string{static_cast<char>(target), '\0'} + kindData;
}

std::string LayoutB(bool withTimerDelay, int kind, int flags, int shape, int pointCount, int target,
                    std::uint32_t timerDelay, const std::string& kindData)
{
    std::string body{static_cast<char>(kind), static_cast<char>(flags)};
    // Fills all 30 points with (i + 1, -i) as 32-bit values, 240 bytes in all; from i = 1 on, y is
    // negative, so -1 is written FF FF FF FF.
    for (int i = 0; i < 30; ++i)
        body += Le32(static_cast<std::uint32_t>(i + 1)) + Le32(static_cast<std::uint32_t>(-i));
    // Without the delay, the body is 2 + 240 + 4 = 246 bytes before the kind data; the delay adds
    // 4 more.
    body += std::string{static_cast<char>(shape), static_cast<char>(pointCount), static_cast<char>(target), '\0'};
    if (withTimerDelay)
        body += Le32(timerDelay);
    return body + kindData;
}

std::string FrameRecord(const std::vector<std::string>& zones)
{
    // The zone count is one byte followed by a zero byte; as in ZoneRecord, the record length
    // counts its own two bytes.
    std::string body{static_cast<char>(zones.size()), '\0'};
    for (const std::string& zone : zones)
        body += zone;
    return Le16(static_cast<unsigned>(body.size() + 2)) + body;
}

// The 12-byte header holds origin, version, file type, record count, two zero bytes and the GIF's
// size, the same 12 bytes the malformed test skips before the image. The GIF has one frame per
// test picture, each with delay 100.
QByteArray FileOf(std::uint16_t version, int frames, const std::vector<std::string>& records, int origin, int fileType)
{
    std::vector<GifFrame> gifFrames;
    for (const QImage& picture : TestPictures(frames))
        gifFrames.push_back({picture, 100});
    const QByteArray gif = *EncodeGif(gifFrames);
    std::string file = Le16(static_cast<unsigned>(origin)) + Le16(version) +
                       std::string{static_cast<char>(fileType), static_cast<char>(records.size())} + Le16(0) +
                       Le32(static_cast<std::uint32_t>(gif.size())) + gif.toStdString();
    for (const std::string& record : records)
        file += record;
    return QByteArray::fromStdString(file);
}

}  // namespace corvala::testing
