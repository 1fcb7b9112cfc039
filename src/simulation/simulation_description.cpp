// Builds simulation files from authors' JSON descriptions.
#include "simulation_description.h"

#include "platform/paths.h"
#include "simulation_writer.h"
#include "zone_json.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>

namespace corvala {

namespace {

// Zone keys beyond the TZone fields: paths of files whose bytes become a cursor block or a sound.
constexpr const char* CursorFileKey = "CursorFile";
constexpr const char* SoundFileKey = "SoundFile";

// Formats a size as width x height, for example "640 x 480", for the picture size message.
std::string sizeText(QSize size)
{
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

// Names the place of a problem: "frame 2", "frame 2, zone 1", then the field.
std::string at(int frame, int zone, const std::string& field)
{
    std::string text = "frame " + std::to_string(frame);
    // A zone number below 1 leaves the zone out of the place.
    if (zone > 0)
        text += ", zone " + std::to_string(zone);
    return text + ", " + field;
}

// Returns the first key, in the object's own iteration order, that is neither in `known` nor
// accepted by `alsoKnown`; nothing when every key is allowed. An empty `alsoKnown` accepts no
// extra key.
std::optional<std::string> unknownKey(const QJsonObject& object, std::initializer_list<const char*> known,
                                      const std::function<bool(const QString&)>& alsoKnown = {})
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        const bool listed = std::any_of(known.begin(), known.end(), [&](const char* name) { return it.key() == QLatin1String(name); });
        if (!listed && !(alsoKnown && alsoKnown(it.key())))
            return it.key().toStdString();
    }
    return std::nullopt;
}

// Fills a SimulationSource from a parsed description and stops at the first problem, returning its
// text. Paths resolve against the description's folder. zoneCount_ numbers zones across all frames
// and is never reset, so reusing a reader would carry the numbering on.
class DescriptionReader {
public:
    explicit DescriptionReader(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::string read(const QJsonObject& root, SimulationSource& source)
    {
        if (const auto key = unknownKey(root, {"version", "fileType", "frames"}))
            return "unknown field \"" + *key + "\" (a description holds version, fileType and frames)";
        qint64 version = 0;
        // The version must be a whole number in 0..0xFFFF, and then one that FeaturesOf knows.
        if (std::string error = ReadWholeNumber(root.value("version"), 0, 0xFFFF, version); !error.empty())
            return "version: " + error;
        source.model.Version = static_cast<std::uint16_t>(version);
        if (!dqf::FeaturesOf(source.model.Version))
            return "version: " + dqf::VersionName(source.model.Version) +
                   " is not a simulation file version (0x0101 to 0x0109, or 0x0110)";
        // fileType stays 0 when absent; when present it must fit one byte.
        qint64 fileType = 0;
        if (root.contains("fileType")) {
            if (std::string error = ReadWholeNumber(root.value("fileType"), 0, 0xFF, fileType); !error.empty())
                return "fileType: " + error;
        }
        source.model.FileType = static_cast<std::uint8_t>(fileType);

        // A missing or non-array frames value becomes an empty array and is refused here, just
        // like an empty one.
        const QJsonArray frames = root.value("frames").toArray();
        if (frames.isEmpty())
            return "frames: a description needs an array of at least one frame";
        // Frames are numbered from 1 in messages. The read stops at the first frame with a problem
        // and leaves source partly filled; ReadSimulationDescription then discards it.
        for (qsizetype i = 0; i < frames.size(); ++i) {
            if (std::string error = readFrame(frames[i], static_cast<int>(i + 1), source); !error.empty())
                return error;
        }
        return {};
    }

private:
    std::filesystem::path resolve(const QString& relative) const
    {
        const std::string text = relative.toStdString();
        const bool absolute = !text.empty() && (text.front() == '/' || text.front() == '\\');
        return paths::resolve(absolute ? text : (folder_ / text).string());
    }

    std::string readFrame(const QJsonValue& value, int frame, SimulationSource& source)
    {
        const QJsonObject object = value.toObject();
        if (!value.isObject())
            return "frame " + std::to_string(frame) + ": not an object with picture and zones";
        if (const auto key = unknownKey(object, {"picture", "zones"}))
            return at(frame, 0, "\"" + *key + "\": unknown field (a frame holds picture and zones)");
        const QString pictureName = object.value("picture").toString();
        if (pictureName.isEmpty())
            return at(frame, 0, "picture: the path of the frame's PNG or GIF picture is missing");
        QImage picture(QString::fromStdString(resolve(pictureName).string()));
        if (picture.isNull())
            return at(frame, 0, "picture: cannot read the picture \"" + pictureName.toStdString() + "\"");
        // Every later picture is compared with frame 1's size; for example, an 800 x 600 frame 2
        // after a 640 x 480 frame 1 is refused.
        if (!source.pictures.empty() && picture.size() != source.pictures.front().size())
            return at(frame, 0, "picture: \"" + pictureName.toStdString() + "\" is " + sizeText(picture.size()) +
                                    ", not the " + sizeText(source.pictures.front().size()) + " of frame 1");
        source.pictures.push_back(std::move(picture));
        // The frame is added before its zones are read, because readZone adds each zone to
        // Frames.back().
        source.model.Frames.emplace_back();

        const QJsonValue zones = object.value("zones");
        // A missing zones field gives a frame with no zones; any other value that is not an array
        // is refused.
        if (!zones.isUndefined() && !zones.isArray())
            return at(frame, 0, "zones: not an array of zones");
        const QJsonArray list = zones.toArray();
        // The limit is checked before any zone is read, so an oversized list adds no zones.
        if (list.size() > static_cast<qsizetype>(dqf::MaxZonesPerFrame))
            return at(frame, 0, "zones: " + std::to_string(list.size()) + " zones, above 255");
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (std::string error = readZone(list[i], frame, static_cast<int>(i + 1), source); !error.empty())
                return error;
        }
        return {};
    }

    std::string readZone(const QJsonValue& value, int frame, int ordinal, SimulationSource& source)
    {
        if (!value.isObject())
            return at(frame, ordinal, "not an object of zone fields");
        const QJsonObject object = value.toObject();
        // The allowed keys are the TZone field names plus CursorFile and SoundFile. Any other key
        // is refused before the zone is added.
        const auto fields = ZoneFields();
        const auto isZoneField = [&](const QString& key) {
            return std::any_of(fields.begin(), fields.end(), [&](const ZoneField& field) { return key == QLatin1String(field.name.data(), static_cast<qsizetype>(field.name.size())); });
        };
        if (const auto key = unknownKey(object, {CursorFileKey, SoundFileKey}, isZoneField))
            return at(frame, ordinal, "\"" + *key + "\": unknown field");

        TZone& zone = source.model.Frames.back().AddZone();
        // Numbers run on across frames from 1; a Number given in the JSON overwrites this value in
        // the loop below.
        zone.Number = ++zoneCount_;
        // Fields are applied in ZoneFields order, not the JSON's. The cursor and the sound are
        // attached only after all fields are set, because attaching depends on Kind, CursorKind,
        // HasCursor and any slots the JSON gave.
        for (const ZoneField& field : fields) {
            const QJsonValue fieldValue = object.value(QLatin1String(field.name.data(), static_cast<qsizetype>(field.name.size())));
            if (fieldValue.isUndefined())
                continue;
            if (std::string error = SetZoneField(zone, field, fieldValue); !error.empty())
                return at(frame, ordinal, std::string(field.name) + ": " + error);
        }
        if (std::string error = attachCursor(object, zone, source); !error.empty())
            return at(frame, ordinal, error);
        if (std::string error = attachSound(object, zone, source); !error.empty())
            return at(frame, ordinal, error);
        return {};
    }

    std::string readBytes(const QJsonValue& name, QByteArray& bytes) const
    {
        // Refuses a value that is not a string or is an empty path. An empty file gives an empty
        // byte array without error.
        if (!name.isString() || name.toString().isEmpty())
            return "is not the path of a file";
        QFile file(QString::fromStdString(resolve(name.toString()).string()));
        if (!file.open(QIODevice::ReadOnly))
            return "cannot read \"" + name.toString().toStdString() + "\"";
        bytes = file.readAll();
        return {};
    }

    std::string attachCursor(const QJsonObject& object, TZone& zone, SimulationSource& source) const
    {
        // A zone counts as embedded only if it has the cursor flag and CursorKind is ckEmbedded; a
        // CursorFile on any other zone is an error.
        const bool embedded = zone.hasCursor() && zone.CursorKind == ckEmbedded;
        const QJsonValue file = object.value(CursorFileKey);
        if (!file.isUndefined() && !embedded)
            return std::string(CursorFileKey) + ": only a zone with an embedded cursor (CursorKind 22, on kind 7 or with "
                                                "the HasCursor flag) carries a cursor file";
        // An explicit CursorSlot in the JSON means no block is built here: no file is read and the
        // given slot is kept.
        if (embedded && !object.contains("CursorSlot")) {
            if (file.isUndefined())
                return std::string(CursorFileKey) + ": an embedded cursor (CursorKind 22) needs its cursor file";
            QByteArray cursor;
            if (std::string error = readBytes(file, cursor); !error.empty())
                return std::string(CursorFileKey) + ": " + error;
            // The file name becomes CursorFileName only when the JSON did not set one; for
            // example, "cursors/hand.ani" gives "hand.ani".
            if (!object.contains("CursorFileName"))
                zone.CursorFileName = std::filesystem::path(file.toString().toStdString()).filename().string();
            // The block starts with the cursor file's length, least significant byte first; a
            // 1000-byte file (0x3E8) gives E8 03 00 00. This is the 4-byte length that ZoneCursors
            // skips.
            QByteArray block(4, '\0');
            for (int i = 0; i < 4; ++i)
                block[i] = static_cast<char>(static_cast<std::uint32_t>(cursor.size()) >> (8 * i));
            // Slots are handed out in reading order, so each slot is the index of its block.
            zone.CursorSlot = static_cast<std::int32_t>(source.model.CursorBlocks.size());
            source.model.CursorBlocks.push_back(block + cursor);
        }
        // A reference zone without an explicit slot takes the slot of the zone it names, as far as
        // that zone has already been added.
        if (zone.hasCursor() && zone.CursorKind == ckReference && !object.contains("CursorSlot"))
            zone.CursorSlot = referencedCursorSlot(zone, source.model);
        return {};
    }

    static std::int32_t referencedCursorSlot(const TZone& zone, const SimulationModel& model)
    {
        // CursorFrame counts from 1 and must name a frame already added. A later frame or 0 gives
        // -1, as does a zone naming itself or one that GetZone does not find.
        if (zone.CursorFrame < 1 || static_cast<std::size_t>(zone.CursorFrame) > model.Frames.size())
            return -1;
        const TZone* referenced = model.Frames[static_cast<std::size_t>(zone.CursorFrame - 1)].GetZone(zone.CursorZone);
        return referenced && referenced != &zone ? referenced->CursorSlot : -1;
    }

    std::string attachSound(const QJsonObject& object, TZone& zone, SimulationSource& source) const
    {
        const QJsonValue file = object.value(SoundFileKey);
        // A SoundFile is allowed only on a sound zone. A sound zone with an explicit SoundSlot
        // keeps that slot and reads no file.
        if (!file.isUndefined() && zone.Kind != zkSound)
            return std::string(SoundFileKey) + ": only a sound zone (Kind 15) carries a sound file";
        if (zone.Kind != zkSound || object.contains("SoundSlot"))
            return {};
        if (file.isUndefined())
            return std::string(SoundFileKey) + ": a sound zone (Kind 15) needs its WAV file";
        QByteArray sound;
        if (std::string error = readBytes(file, sound); !error.empty())
            return std::string(SoundFileKey) + ": " + error;
        // As with cursors, each sound slot is an index into Sounds, handed out in reading order.
        zone.SoundSlot = static_cast<std::int32_t>(source.model.Sounds.size());
        source.model.Sounds.push_back(sound);
        return {};
    }

    std::filesystem::path folder_;
    std::int32_t zoneCount_ = 0;
};

}  // namespace

SimulationSourceResult ReadSimulationDescription(const std::filesystem::path& description)
{
    // The description is read whole. Parse errors report Qt's message and the byte offset. The
    // reader's folder is the resolved description's parent, so relative picture, cursor and sound
    // paths are taken from there.
    QFile file(QString::fromStdString(paths::resolve(description.string()).string()));
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, "cannot read " + description.string()};
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {std::nullopt, "not JSON: " + parseError.errorString().toStdString() + " at offset " + std::to_string(parseError.offset)};
    if (!document.isObject())
        return {std::nullopt, "not a JSON object with version and frames"};
    SimulationSource source;
    DescriptionReader reader(paths::resolve(description.string()).parent_path());
    // On any error the partly filled source is dropped; only a complete read returns it.
    if (std::string error = reader.read(document.object(), source); !error.empty())
        return {std::nullopt, std::move(error)};
    return {std::move(source), {}};
}

std::string BuildSimulationFile(const std::filesystem::path& description, const std::filesystem::path& output)
{
    const SimulationSourceResult read = ReadSimulationDescription(description);
    if (!read.source)
        return read.error;
    // The output is opened only after the whole file has been built in memory, so a description
    // that fails leaves an existing output untouched.
    const SimulationWriteResult written = WriteSimulation(read.source->model, read.source->pictures);
    if (!written.ok())
        return written.error;
    QFile file(QString::fromStdString(paths::resolve(output.string()).string()));
    // A failed open and a short write are both reported with the output path. Truncate keeps a
    // longer earlier file from leaving a tail.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(written.file) != written.file.size())
        return "cannot write " + output.string();
    return {};
}

}  // namespace corvala
