// Writes simulation files of every version from the in-memory model.
#include "simulation_writer.h"

#include "byte_io.h"
#include "platform/gif_encoder.h"
#include "zone_json.h"

#include <algorithm>

namespace corvala {

namespace {

using dqf::ByteWriter;

// Writes zone records the way the version's reader reads them.
class ZoneWriter {
public:
    // Keeps its own copy of the version's features but only a reference to the model, so the model
    // must outlive the writer.
    ZoneWriter(const dqf::FormatFeatures& features, const SimulationModel& model) : features_(features), model_(model) {}

    // Empty when written; otherwise which field names something the model lacks.
    std::string write(ByteWriter& out, const TZone& zone) const
    {
        // Texts are checked before any byte is written, so a refused zone adds nothing to the
        // record.
        if (std::string error = textWithZeroByte(zone); !error.empty())
            return error;
        out.u8(static_cast<std::uint8_t>(zone.Kind));
        // Versions without zone flags always get 0 here; if the model had flags set, the read-back
        // comparison in WriteSimulation reports them.
        out.u8(features_.zoneFlags ? zone.ZoneFlags : 0);
        if (features_.outline)
            writeOutline(out, zone);
        else
            writeRectangle(out, zone);
        // Versions without a separate delay field carry a timer's delay in the target-frame byte.
        // For example, a timer zone with delay 50 writes 50 here. A delay wider than one byte
        // cannot come back unchanged, so the read-back refuses it.
        const bool timerDelayInTarget = zone.Kind == zkTimer && !features_.timerDelayField;
        out.u8(static_cast<std::uint8_t>(timerDelayInTarget ? zone.TimerDelay : zone.TargetFrame));
        // A zero byte always follows the target byte.
        out.u8(0);
        // Non-timer zones still get the 32-bit field, written as 0.
        if (features_.timerDelayField)
            out.s32(zone.Kind == zkTimer ? zone.TimerDelay : 0);
        if (std::string error = writeKindData(out, zone); !error.empty())
            return error;
        // Whether a cursor trailer follows the kind data is decided from the kind, the flags and
        // the version together.
        if (dqf::CursorTrailerFollows(zone.Kind, zone.ZoneFlags, features_))
            return writeCursor(out, zone);
        return {};
    }

private:
    // Texts end at their first zero byte in the file, so they cannot hold one.
    static std::string textWithZeroByte(const TZone& zone)
    {
        const auto hasZero = [](const std::string& text) { return text.find('\0') != std::string::npos; };
        // Only the first offending field is named, in this order. Key-press zones skip AnswerText
        // because only its first byte is written.
        const char* field = hasZero(zone.FontName) ? "FontName"
                            : hasZero(zone.CursorFileName) ? "CursorFileName"
                            : zone.Kind != zkKeyPress && hasZero(zone.AnswerText) ? "AnswerText"
                            : std::any_of(zone.Alternatives.begin(), zone.Alternatives.end(), hasZero) ? "Alternatives"
                                                                                                        : nullptr;
        return field ? std::string(field) + ": a text of the file cannot hold a zero byte" : std::string();
    }

    // Only the first two points are written, as opposite corners. Each coordinate keeps its low 16
    // bits.
    static void writeRectangle(ByteWriter& out, const TZone& zone)
    {
        for (const ZonePoint& corner : {zone.Points[0], zone.Points[1]}) {
            out.u16(static_cast<std::uint16_t>(corner.X));
            out.u16(static_cast<std::uint16_t>(corner.Y));
        }
    }

    // All 30 points are written whatever PointCount says, 8 bytes each, then the shape and count
    // bytes: 242 bytes in all.
    static void writeOutline(ByteWriter& out, const TZone& zone)
    {
        for (const ZonePoint& point : zone.Points) {
            out.s32(point.X);
            out.s32(point.Y);
        }
        out.u8(zone.Shape);
        out.u8(zone.PointCount);
    }

    std::string writeKindData(ByteWriter& out, const TZone& zone) const
    {
        // The version and kind choose the block. Only the cursor and sound blocks can fail,
        // because they look up a slot in the model.
        switch (dqf::KindDataOf(zone.Kind, features_)) {
        case dqf::KindData::TextBlock:
            writeTextBlock(out, zone);
            break;
        case dqf::KindData::Cursor:
            return writeCursor(out, zone);
        case dqf::KindData::Key:
            // A key-press zone stores only the first character of its answer; an empty answer
            // writes 0.
            out.u8(zone.AnswerText.empty() ? 0 : static_cast<std::uint8_t>(zone.AnswerText[0]));
            break;
        case dqf::KindData::Sound:
            return writeSound(out, zone);
        case dqf::KindData::None:
            break;
        }
        return {};
    }

    void writeTextBlock(ByteWriter& out, const TZone& zone) const
    {
        // The flag word says which optional fields follow, in this fixed order. Link and
        // alternatives are dropped when the version lacks them, but their bits stay set in the
        // word, so the read-back reports the loss.
        const std::uint32_t flags = zone.TextFlags;
        out.u32(flags);
        if (flags & tfFontSize)
            out.u16(static_cast<std::uint16_t>(zone.FontSize));
        if (flags & tfFontColor)
            out.s32(zone.FontColor);
        if (flags & tfBackColor) {
            // The back color is 32-bit or 16-bit depending on the version.
            if (features_.wideBackColor)
                out.s32(zone.BackColor);
            else
                out.u16(static_cast<std::uint16_t>(zone.BackColor));
        }
        if (flags & tfAnswerFrom) {
            out.u8(static_cast<std::uint8_t>(zone.SourceFrame));
            out.u8(static_cast<std::uint8_t>(zone.SourceZone));
        }
        if ((flags & tfLink) && features_.links) {
            out.u8(static_cast<std::uint8_t>(zone.LinkFrame));
            out.u8(static_cast<std::uint8_t>(zone.LinkZone));
        }
        if (flags & tfFontName)
            out.text(zone.FontName);
        if (flags & tfAnswer)
            out.text(zone.AnswerText);
        if ((flags & tfAlternatives) && features_.alternativesAndKeys) {
            // The count keeps only its low 8 bits; for example, 256 alternatives write a count of
            // 0.
            out.u8(static_cast<std::uint8_t>(zone.Alternatives.size()));
            for (const std::string& alternative : zone.Alternatives)
                out.text(alternative);
        }
    }

    std::string writeCursor(ByteWriter& out, const TZone& zone) const
    {
        out.u8(static_cast<std::uint8_t>(zone.CursorKind));
        // The stored block's first 4 bytes are skipped and a new 32-bit length is written for the
        // rest. For example, a 100-byte block writes length 96, then 96 bytes. Blocks under 4
        // bytes, or slots out of range, are refused.
        if (zone.CursorKind == ckEmbedded) {
            const QByteArray* block = slot(model_.CursorBlocks, zone.CursorSlot);
            if (!block || block->size() < 4)
                return "CursorSlot: " + std::to_string(zone.CursorSlot) + " names no cursor block";
            out.text(zone.CursorFileName);
            out.u32(static_cast<std::uint32_t>(block->size() - 4));
            out.bytes(block->mid(4));
        } else if (zone.CursorKind == ckReference) {
            out.u8(static_cast<std::uint8_t>(zone.CursorFrame));
            out.u8(static_cast<std::uint8_t>(zone.CursorZone));
        }
        return {};
    }

    std::string writeSound(ByteWriter& out, const TZone& zone) const
    {
        // The sound is written whole, preceded by its 32-bit length.
        const QByteArray* sound = slot(model_.Sounds, zone.SoundSlot);
        if (!sound)
            return "SoundSlot: " + std::to_string(zone.SoundSlot) + " names no sound";
        out.u32(static_cast<std::uint32_t>(sound->size()));
        out.bytes(*sound);
        return {};
    }

    // Negative or too-large indices give null, so the default slot of -1 names nothing.
    static const QByteArray* slot(const std::vector<QByteArray>& list, std::int32_t index)
    {
        return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
    }

    dqf::FormatFeatures features_;
    const SimulationModel& model_;
};

// The frame's record, or what keeps it from being written.
std::string writeFrameRecord(ByteWriter& out, const ZoneWriter& zones, const TFrame& frame, int frameNumber)
{
    // Checked before the count is cast to the single count byte at the frame head.
    if (frame.Count() > static_cast<std::int32_t>(dqf::MaxZonesPerFrame))
        return "frame " + std::to_string(frameNumber) + ": " + std::to_string(frame.Count()) + " zones, above " +
               std::to_string(dqf::MaxZonesPerFrame);
    // The frame is built in its own buffer so that its total length can be patched in once known.
    // A failing zone then leaves out untouched.
    ByteWriter record;
    // Placeholder for the frame's total length, patched at the end.
    record.u16(0);
    record.u8(static_cast<std::uint8_t>(frame.Count()));
    record.u8(0);
    for (int ordinal = 1; ordinal <= frame.Count(); ++ordinal) {
        const std::size_t start = record.size();
        // Placeholder for the zone's length, which counts these two bytes too. A zone writing 20
        // bytes after it gets length 22.
        record.u16(0);
        if (std::string error = zones.write(record, *frame.GetZone(ordinal)); !error.empty())
            return dqf::FrameZone(frameNumber, ordinal) + ", " + error;
        const std::size_t length = record.size() - start;
        // Checked before patching, since the 16-bit cast would wrap silently.
        if (length > dqf::MaxRecordLength)
            return dqf::FrameZone(frameNumber, ordinal) + ": its record of " + std::to_string(length) + " bytes is above 65,535";
        record.patchU16(start, static_cast<std::uint16_t>(length));
    }
    // The frame total includes its 4 header bytes and every zone record.
    if (record.size() > dqf::MaxRecordLength)
        return "frame " + std::to_string(frameNumber) + ": its record of " + std::to_string(record.size()) +
               " bytes (zones, cursors and sounds) is above 65,535";
    record.patchU16(0, static_cast<std::uint16_t>(record.size()));
    out.bytes(record.data());
    return {};
}

std::string differenceInList(const char* name, const std::vector<QByteArray>& wanted, const std::vector<QByteArray>& read)
{
    // The sizes are compared first, then entries in order; only the first mismatch is reported.
    if (wanted.size() != read.size())
        return std::string(name) + ": the model holds " + std::to_string(wanted.size()) + ", the zones carry " +
               std::to_string(read.size()) + " (one for each zone that uses one, in reading order)";
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (wanted[i] != read[i])
            return std::string(name) + ": entry " + std::to_string(i) +
                   " would read back differently (out of reading order, or a cursor block whose 4-byte length is wrong)";
    return {};
}

// The first difference between the model and what its file reads back as; empty when none.
std::string differenceAfterReading(const SimulationModel& wanted, const SimulationModel& read)
{
    const std::string version = dqf::VersionName(wanted.Version);
    // Frames are compared in order, zone by zone, field by field in the ZoneFields table order.
    // The first mismatch is returned with both values as compact JSON.
    for (std::size_t f = 0; f < wanted.Frames.size(); ++f) {
        const TFrame& wantedFrame = wanted.Frames[f];
        const TFrame& readFrame = read.Frames[f];
        if (readFrame.Count() != wantedFrame.Count())
            return "frame " + std::to_string(f + 1) + ": " + std::to_string(wantedFrame.Count()) + " zones would read back as " +
                   std::to_string(readFrame.Count());
        for (std::int32_t ordinal = 1; ordinal <= wantedFrame.Count(); ++ordinal) {
            const TZone& a = *wantedFrame.GetZone(ordinal);
            const TZone& b = *readFrame.GetZone(ordinal);
            for (const ZoneField& field : ZoneFields()) {
                if (!SameZoneField(a, b, field))
                    return dqf::FrameZone(static_cast<int>(f + 1), ordinal) + ", " + std::string(field.name) + ": version " +
                           version + " cannot hold " + CompactJson(ZoneFieldValue(a, field)) + "; it would read back as " +
                           CompactJson(ZoneFieldValue(b, field));
            }
        }
    }
    if (std::string error = differenceInList("CursorBlocks", wanted.CursorBlocks, read.CursorBlocks); !error.empty())
        return error;
    return differenceInList("Sounds", wanted.Sounds, read.Sounds);
}

SimulationWriteResult failure(std::string error)
{
    // On failure the file is left empty.
    return {{}, std::move(error)};
}

}  // namespace

SimulationWriteResult WriteSimulation(const SimulationModel& model, const std::vector<QImage>& pictures)
{
    const auto features = dqf::FeaturesOf(model.Version);
    // FeaturesOf yields nothing for a version it does not know.
    if (!features)
        return failure("unknown version " + dqf::VersionName(model.Version));
    if (pictures.empty() || pictures.size() != model.Frames.size())
        return failure("the model has " + std::to_string(model.Frames.size()) + " frames but " +
                       std::to_string(pictures.size()) + " pictures; each frame needs its picture");
    std::vector<GifFrame> gifFrames;
    // Each picture becomes one GIF frame with the value 100.
    for (const QImage& picture : pictures)
        gifFrames.push_back({picture, 100});
    const auto gif = EncodeGif(gifFrames);
    if (!gif)
        return failure("the pictures cannot be encoded as a GIF image (they must all be the size of the first)");

    // Trailing frames without zones get no record. With 5 frames where only 4 and 5 are empty, 3
    // records are written; empty frames before the last frame with zones still get one.
    std::size_t recordTotal = model.Frames.size();
    while (recordTotal > 0 && model.Frames[recordTotal - 1].Count() == 0)
        --recordTotal;
    // Checked before the count is cast to its header byte.
    if (recordTotal > dqf::MaxFrameRecords)
        return failure("frame " + std::to_string(recordTotal) + " has zones, but a file holds zones for frames 1 to 255 only");

    ByteWriter out;
    // The header holds the image origin, version, file type, record count, two zero bytes and the
    // GIF length. The GIF and then the frame records follow.
    out.u16(static_cast<std::uint16_t>(dqf::ImageOrigin::AfterHeader));
    out.u16(model.Version);
    out.u8(model.FileType);
    out.u8(static_cast<std::uint8_t>(recordTotal));
    out.u16(0);
    out.u32(static_cast<std::uint32_t>(gif->size()));
    out.bytes(*gif);
    const ZoneWriter zones(*features, model);
    for (std::size_t f = 0; f < recordTotal; ++f) {
        if (std::string error = writeFrameRecord(out, zones, model.Frames[f], static_cast<int>(f + 1)); !error.empty())
            return failure(std::move(error));
    }

    // The finished bytes are parsed by the reader, and reader errors are passed on as they are.
    // The file is returned only if the parsed model also matches field for field.
    const SimulationReadResult readBack = ReadSimulation(out.data());
    if (!readBack.ok())
        return failure(readBack.error);
    if (std::string difference = differenceAfterReading(model, readBack.simulation->model); !difference.empty())
        return failure(std::move(difference));
    return {out.data(), {}};
}

}  // namespace corvala
