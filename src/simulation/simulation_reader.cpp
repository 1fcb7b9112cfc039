// Reads simulation files of every version in one pass.
#include "simulation.h"

#include "byte_io.h"
#include "platform/paths.h"

#include <QFile>

namespace corvala {

namespace {

using dqf::ByteReader;

// Reads the zone records of one file version into the model; every read stays inside the zone's
// record, and a zone that needs more than its record holds fails its reader.
class ZoneReader {
public:
    // Holds the version's feature set by value and the model by reference. Cursor blocks and
    // sounds are appended to model_ as zones are read, and cursor references look up zones already
    // placed in model_.Frames.
    ZoneReader(const dqf::FormatFeatures& features, SimulationModel& model) : features_(features), model_(model) {}

    // Reads the fields in record order: kind, flags, geometry (an outline or a rectangle, by
    // version), target and timer, then the kind's data, then a cursor trailer when the kind and
    // flags call for one.
    void read(ByteReader& in, TZone& zone, int frame, int ordinal) const
    {
        zone.Kind = in.u8("Kind");
        // The flags byte is read in every version, so the following fields line up even when this
        // version does not store the flags.
        const std::uint8_t flags = in.u8("ZoneFlags");
        if (features_.zoneFlags)
            zone.ZoneFlags = flags;
        if (features_.modifierKeys) {
            // The modifier bits come from the same byte, so a version with modifierKeys but
            // without zoneFlags keeps only these three requirements.
            zone.RequireCtrl = (flags & ZoneFlag::RequireCtrl) != 0;
            zone.RequireAlt = (flags & ZoneFlag::RequireAlt) != 0;
            zone.RequireShift = (flags & ZoneFlag::RequireShift) != 0;
        }
        if (features_.outline)
            readOutline(in, zone);
        else
            readRectangle(in, zone);
        const std::uint8_t target = in.u8("TargetFrame");
        in.skip(1, "the reserved byte after TargetFrame");
        // Versions without the delay field read no bytes here and leave delay at 0.
        const std::uint32_t delay = features_.timerDelayField ? in.u32("TimerDelay") : 0;
        zone.TargetFrame = target;
        if (zone.Kind == zkTimer) {
            // Older files keep the delay in the target byte and always lead to the next frame.
            const std::uint32_t ticks = features_.timerDelayField ? delay : target;
            // A delay of 0 means the default. For example, an old file whose timer zone in frame 3
            // has target byte 0 waits DefaultTimerDelay and leads to frame 4, while target byte 50
            // waits 50.
            zone.TimerDelay = ticks == 0 ? dqf::DefaultTimerDelay : static_cast<std::int32_t>(ticks);
            if (!features_.timerDelayField)
                zone.TargetFrame = frame + 1;
        }
        readKindData(in, zone, frame, ordinal);
        if (dqf::CursorTrailerFollows(zone.Kind, zone.ZoneFlags, features_))
            readCursor(in, zone, frame, ordinal);
    }

private:
    // Rectangle versions store four unsigned 16-bit values in the first two points.
    static void readRectangle(ByteReader& in, TZone& zone)
    {
        zone.Points[0].X = in.u16("Left");
        zone.Points[0].Y = in.u16("Top");
        zone.Points[1].X = in.u16("Right");
        zone.Points[1].Y = in.u16("Bottom");
    }

    // Reads every entry of Points as a signed 32-bit pair whatever the shape, then Shape and
    // PointCount. PointCount is kept only for shape 4 and must not exceed ZoneOutlinePoints.
    static void readOutline(ByteReader& in, TZone& zone)
    {
        for (ZonePoint& point : zone.Points) {
            point.X = in.s32("Points");
            point.Y = in.s32("Points");
        }
        zone.Shape = in.u8("Shape");
        const std::uint8_t pointCount = in.u8("PointCount");
        if (zone.Shape != 4)
            return;
        if (pointCount > ZoneOutlinePoints)
            in.fail("PointCount " + std::to_string(pointCount) + " is above " + std::to_string(ZoneOutlinePoints));
        else
            zone.PointCount = pointCount;
    }

    void readKindData(ByteReader& in, TZone& zone, int frame, int ordinal) const
    {
        switch (dqf::KindDataOf(zone.Kind, features_)) {
        case dqf::KindData::TextBlock:
            readTextBlock(in, zone);
            break;
        case dqf::KindData::Cursor:
            readCursor(in, zone, frame, ordinal);
            break;
        case dqf::KindData::Key:
            // A key zone stores its single key byte as a one-character AnswerText.
            zone.AnswerText = std::string(1, static_cast<char>(in.u8("the key")));
            break;
        case dqf::KindData::Sound:
            readSound(in, zone);
            break;
        case dqf::KindData::None:
            break;
        }
    }

    void readTextBlock(ByteReader& in, TZone& zone) const
    {
        // Each optional part is present only when its flag bit is set, in this fixed order. Some
        // parts also need a version feature; without it their bytes are not read even when the bit
        // is set.
        const std::uint32_t flags = zone.TextFlags = in.u32("TextFlags");
        if (flags & tfFontSize)
            zone.FontSize = in.u16("FontSize");
        if (flags & tfFontColor)
            zone.FontColor = in.s32("FontColor");
        if (flags & tfBackColor)
            zone.BackColor = features_.wideBackColor ? in.s32("BackColor") : in.u16("BackColor");
        if (flags & tfAnswerFrom) {
            zone.SourceFrame = in.u8("SourceFrame");
            zone.SourceZone = in.u8("SourceZone");
        }
        if ((flags & tfLink) && features_.links) {
            zone.LinkFrame = in.u8("LinkFrame");
            zone.LinkZone = in.u8("LinkZone");
        }
        if (flags & tfFontName) {
            zone.FontName = in.text("FontName");
            // For an address zone in versions with addresses, the stored font name is read so the
            // next field lines up, then replaced by AddressFontName.
            if (zone.Kind == zkAddress && features_.addressesAndSounds)
                zone.FontName = AddressFontName;
        }
        if (flags & tfAnswer)
            zone.AnswerText = in.text("AnswerText");
        if ((flags & tfAlternatives) && features_.alternativesAndKeys) {
            const std::uint8_t count = in.u8("the count of Alternatives");
            zone.Alternatives.clear();
            // The loop stops at the first failed read instead of running through all `count`
            // entries.
            for (int i = 0; i < count && !in.failed(); ++i)
                zone.Alternatives.push_back(in.text("Alternatives"));
        }
    }

    void readCursor(ByteReader& in, TZone& zone, int frame, int ordinal) const
    {
        zone.CursorKind = in.u8("CursorKind");
        // An embedded cursor's bytes are wrapped as a block of their 32-bit size followed by the
        // bytes, the layout ZoneCursors and the description builder use; the zone keeps only the
        // block's index.
        if (zone.CursorKind == ckEmbedded) {
            zone.CursorFileName = in.text("CursorFileName");
            const std::uint32_t size = in.u32("CursorSize");
            const QByteArray cursor = in.bytes(size, "the cursor bytes");
            // On a short record nothing is stored, and the zone's reader has already failed.
            if (in.failed())
                return;
            dqf::ByteWriter block;
            block.u32(size);
            block.bytes(cursor);
            zone.CursorSlot = static_cast<std::int32_t>(model_.CursorBlocks.size());
            model_.CursorBlocks.push_back(block.data());
        } else if (zone.CursorKind == ckReference) {
            zone.CursorFrame = in.u8("CursorFrame");
            zone.CursorZone = in.u8("CursorZone");
            if (!in.failed())
                copyReferencedCursor(in, zone, frame, ordinal);
        } else if (zone.CursorKind > ckReference) {
            in.fail("CursorKind " + std::to_string(zone.CursorKind) + " is above " + std::to_string(ckReference));
        }
    }

    // A cursor reference reuses the cursor of a zone read before this one.
    void copyReferencedCursor(ByteReader& in, TZone& zone, int frame, int ordinal) const
    {
        // The reference must name an earlier frame or an earlier zone of this frame. For example,
        // frame 2 zone 3 may name frame 1 zone 7 or frame 2 zone 1, but not frame 2 zone 3 or zone
        // 4. Requiring an earlier frame also keeps the Frames index in range.
        const bool readBefore = zone.CursorFrame >= 1 && zone.CursorZone >= 1 &&
                                (zone.CursorFrame < frame || (zone.CursorFrame == frame && zone.CursorZone < ordinal));
        const TZone* referenced =
            readBefore ? model_.Frames[static_cast<std::size_t>(zone.CursorFrame - 1)].GetZone(zone.CursorZone) : nullptr;
        if (!referenced) {
            in.fail("the cursor reference names " + dqf::FrameZone(zone.CursorFrame, zone.CursorZone) +
                    ", which is not a zone read before this one");
            return;
        }
        // The slot is shared, so a cursor block read once serves every zone that names it.
        zone.CursorSlot = referenced->CursorSlot;
    }

    void readSound(ByteReader& in, TZone& zone) const
    {
        // The sound bytes are kept as they are, with no length prefix, and the zone gets their
        // index in Sounds.
        const std::uint32_t size = in.u32("SoundSize");
        QByteArray sound = in.bytes(size, "the sound bytes");
        if (in.failed())
            return;
        zone.SoundSlot = static_cast<std::int32_t>(model_.Sounds.size());
        model_.Sounds.push_back(std::move(sound));
    }

    dqf::FormatFeatures features_;
    SimulationModel& model_;
};

// Maps ImageOrigin to the offset where the image block starts; EndOfFile gives the file size
// itself. An unknown value gives nothing, and the file is refused.
std::optional<std::size_t> imageStart(std::uint16_t origin, std::size_t fileSize)
{
    switch (static_cast<dqf::ImageOrigin>(origin)) {
    case dqf::ImageOrigin::StartOfFile:
        return 0;
    case dqf::ImageOrigin::AfterHeader:
        return dqf::HeaderSize;
    case dqf::ImageOrigin::EndOfFile:
        return fileSize;
    }
    return std::nullopt;
}

// Reads the frame record of `frame` at the reader's position; an error text when it is wrong.
std::string readFrameRecord(ByteReader& in, const ZoneReader& zones, SimulationModel& model, int frame, int& zoneCounter)
{
    const std::string where = "frame " + std::to_string(frame);
    const std::uint16_t length = in.u16("RecordLength");
    if (in.failed())
        return where + ": " + in.error();
    if (length < dqf::FrameRecordHeaderSize)
        return where + ": RecordLength " + std::to_string(length) + " is below " + std::to_string(dqf::FrameRecordHeaderSize);
    // RecordLength counts its own 2 bytes, so the rest of the record is length - 2 bytes, read
    // through `record`, a part of `in` of that size. Zone records nest the same way.
    ByteReader record = in.part(length - 2u, "the frame record", "the frame record");
    const std::uint8_t zoneCount = record.u8("ZoneCount");
    record.skip(1, "the reserved byte after ZoneCount");
    if (record.failed())
        return where + ": " + record.error();

    // The frame's TFrame already exists, because ReadSimulation sizes Frames to the picture's
    // frame count before reading any record.
    TFrame& target = model.Frames[static_cast<std::size_t>(frame - 1)];
    for (int ordinal = 1; ordinal <= zoneCount; ++ordinal) {
        const std::string zoneWhere = dqf::FrameZone(frame, ordinal);
        const std::uint16_t zoneLength = record.u16("ZoneLength");
        if (record.failed())
            return zoneWhere + ": " + record.error();
        // A ZoneLength below 2 is refused so that zoneLength - 2u cannot wrap around to a huge
        // size.
        if (zoneLength < 2)
            return zoneWhere + ": ZoneLength " + std::to_string(zoneLength) + " is below 2";
        ByteReader zone = record.part(zoneLength - 2u, "the zone record", "the zone record");
        if (zone.failed())
            return zoneWhere + ": " + zone.error() + " (ZoneLength " + std::to_string(zoneLength) + ")";
        TZone& added = target.AddZone();
        // zoneCounter runs across all frames from 1; for example, 3 zones in frame 1 make the
        // first zone of frame 2 number 4.
        added.Number = zoneCounter++;
        zones.read(zone, added, frame, ordinal);
        // A zone that needs more than its record fails here, and the message names its ZoneLength.
        if (zone.failed())
            return zoneWhere + ": " + zone.error() + " (ZoneLength " + std::to_string(zoneLength) + ")";
    }
    return {};
}

SimulationReadResult failure(std::string error)
{
    return {std::nullopt, std::move(error)};
}

}  // namespace

// Reads the header, then the image block at the place ImageOrigin names, then one frame record per
// RecordTotal in sequence. The picture's frame count fixes how many TFrames there are; frames
// without a record keep no zones.
SimulationReadResult ReadSimulation(const QByteArray& file)
{
    const auto bytes = dqf::AsBytes(file);
    // The size check comes first, so reading the fixed header fields cannot run short.
    if (bytes.size() < dqf::HeaderSize)
        return failure("the file is shorter than its " + std::to_string(dqf::HeaderSize) + "-byte header");
    ByteReader headerReader(bytes, "the file");
    Simulation simulation;
    dqf::Header& header = simulation.header;
    header.imageOrigin = headerReader.u16("ImageOrigin");
    header.version = headerReader.u16("Version");
    header.fileType = headerReader.u8("FileType");
    header.recordTotal = headerReader.u8("RecordTotal");
    headerReader.skip(2, "the reserved header bytes");
    header.imageSize = headerReader.u32("ImageSize");

    // The version decides the zone layout, so an unknown version is refused before anything past
    // the header is read.
    const auto features = dqf::FeaturesOf(header.version);
    if (!features)
        return failure("unknown version " + dqf::VersionName(header.version));
    const auto start = imageStart(header.imageOrigin, bytes.size());
    if (!start)
        return failure("unknown ImageOrigin " + std::to_string(header.imageOrigin));

    // The same reader goes on from the image block to the frame records, so the records start
    // right after ImageSize bytes.
    ByteReader in(bytes.subspan(*start), "the file");
    QByteArray gif = in.bytes(header.imageSize, "the image block of " + std::to_string(header.imageSize) + " bytes");
    if (in.failed())
        return failure(in.error());
    auto picture = SimulationPicture::FromGif(std::move(gif));
    if (!picture)
        return failure("the image block is not a readable GIF image");
    simulation.picture = std::move(*picture);

    SimulationModel& model = simulation.model;
    model.Version = header.version;
    model.FileType = header.fileType;
    // One TFrame per picture frame, so every record up to the frame count has a TFrame to fill.
    model.Frames.resize(static_cast<std::size_t>(simulation.picture.frameCount()));
    const ZoneReader zones(*features, model);
    int zoneCounter = 1;
    for (int record = 0; record < header.recordTotal; ++record) {
        // The frames read so far are returned together with the error instead of going through
        // failure(). For example, RecordTotal 5 with a 3-frame picture reads records 1 to 3 and
        // stops at record 4.
        if (record >= simulation.picture.frameCount()) {
            const std::string error = "frame record " + std::to_string(record + 1) + " has no frame: the picture has " +
                                      std::to_string(simulation.picture.frameCount()) + " frames";
            return {std::move(simulation), error};
        }
        if (std::string error = readFrameRecord(in, zones, model, record + 1, zoneCounter); !error.empty())
            return failure(std::move(error));
    }
    return {std::move(simulation), {}};
}

SimulationReadResult ReadSimulationFile(std::string_view path)
{
    QFile file(QString::fromStdString(paths::resolve(path).string()));
    // A failed open reports the path as given, plus Qt's error text; otherwise the whole file is
    // read into memory.
    if (!file.open(QIODevice::ReadOnly))
        return failure("cannot open " + std::string(path) + ": " + file.errorString().toStdString());
    return ReadSimulation(file.readAll());
}

}  // namespace corvala
