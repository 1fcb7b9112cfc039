/*
 * Names each TZone field through a member pointer, so that code can read, compare, print and set a
 * field by its name. ZoneFieldValue, SameZoneField and SetZoneField each visit the member-pointer
 * variant. The visit picks the toJson or setFrom overload for the member's type, so every member
 * type needs both. Integers are parsed by ReadWholeNumber and range-checked against the member's
 * own type. Texts map each byte to the Latin-1 character of the same code. CompactJson renders
 * values on one line for error messages.
 */
#include "zone_json.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace corvala {

namespace {

// Sets the order in which differenceAfterReading compares fields, and so which difference it
// reports first.
const std::array<ZoneField, 29> Fields = {{
    {"Number", &TZone::Number},
    {"Kind", &TZone::Kind},
    {"ZoneFlags", &TZone::ZoneFlags},
    {"AnswerText", &TZone::AnswerText},
    {"TargetFrame", &TZone::TargetFrame},
    {"TextFlags", &TZone::TextFlags},
    {"FontName", &TZone::FontName},
    {"FontSize", &TZone::FontSize},
    {"FontColor", &TZone::FontColor},
    {"BackColor", &TZone::BackColor},
    {"SourceFrame", &TZone::SourceFrame},
    {"SourceZone", &TZone::SourceZone},
    {"CursorKind", &TZone::CursorKind},
    {"CursorFileName", &TZone::CursorFileName},
    {"CursorFrame", &TZone::CursorFrame},
    {"CursorZone", &TZone::CursorZone},
    {"CursorSlot", &TZone::CursorSlot},
    {"RequireCtrl", &TZone::RequireCtrl},
    {"RequireAlt", &TZone::RequireAlt},
    {"RequireShift", &TZone::RequireShift},
    {"LinkFrame", &TZone::LinkFrame},
    {"LinkZone", &TZone::LinkZone},
    {"CarriedText", &TZone::CarriedText},
    {"Alternatives", &TZone::Alternatives},
    {"SoundSlot", &TZone::SoundSlot},
    {"Points", &TZone::Points},
    {"Shape", &TZone::Shape},
    {"PointCount", &TZone::PointCount},
    {"TimerDelay", &TZone::TimerDelay},
}};

QJsonValue toJson(std::int32_t value) { return value; }
// Widened to 64 bits so values from 0x80000000 up stay positive, for example 2147483648.
QJsonValue toJson(std::uint32_t value) { return static_cast<qint64>(value); }
QJsonValue toJson(std::uint8_t value) { return value; }
QJsonValue toJson(bool value) { return value; }
QJsonValue toJson(const std::string& value)
{
    // Each byte becomes the code point of the same value, so bytes 0x80 to 0xFF stay distinct.
    return QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size()));
}
QJsonValue toJson(const std::vector<std::string>& values)
{
    QJsonArray array;
    for (const std::string& value : values)
        array.append(toJson(value));
    return array;
}
QJsonValue toJson(const ZoneOutline& points)
{
    QJsonArray array;
    for (const ZonePoint& point : points)
        array.append(QJsonArray{point.X, point.Y});
    return array;
}

// A whole number from a JSON number or a "0x" hexadecimal text.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (value.isString()) {
        const QString text = value.toString();
        bool ok = false;
        // Only texts prefixed "0x" or "0X" are read. "0x1F" gives 31, while "31" as text fails
        // because ok stays false.
        const qint64 number = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toLongLong(&ok, 16) : 0;
        return ok ? std::optional(number) : std::nullopt;
    }
    const double number = value.toDouble(std::nan(""));
    // NaN marks a non-number. Fractions such as 2.5 are refused, and so is anything beyond 9e15,
    // which stays within the whole numbers a double holds exactly.
    if (!value.isDouble() || std::trunc(number) != number || std::abs(number) > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(number);
}

template <typename Integer>
std::string setWhole(Integer& target, const QJsonValue& value)
{
    qint64 number = 0;
    // The range comes from the target type; for a uint8_t member, 256 fails with "256 is outside
    // 0..255".
    std::string error = ReadWholeNumber(value, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max(), number);
    if (error.empty())
        target = static_cast<Integer>(number);
    return error;
}

std::string setFrom(std::int32_t& target, const QJsonValue& value) { return setWhole(target, value); }
std::string setFrom(std::uint32_t& target, const QJsonValue& value) { return setWhole(target, value); }
std::string setFrom(std::uint8_t& target, const QJsonValue& value) { return setWhole(target, value); }

std::string setFrom(bool& target, const QJsonValue& value)
{
    if (!value.isBool())
        return CompactJson(value) + " is not true or false";
    target = value.toBool();
    return {};
}

std::string setFrom(std::string& target, const QJsonValue& value)
{
    if (!value.isString())
        return CompactJson(value) + " is not a text";
    const QString text = value.toString();
    // Checked first, since toLatin1 would otherwise replace such characters instead of failing.
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return "the character '" + QString(c).toStdString() + "' is not one of the file's 8-bit (Latin-1) characters";
    const QByteArray latin1 = text.toLatin1();
    target.assign(latin1.constData(), static_cast<std::size_t>(latin1.size()));
    return {};
}

std::string setFrom(std::vector<std::string>& target, const QJsonValue& value)
{
    if (!value.isArray())
        return CompactJson(value) + " is not an array of texts";
    std::vector<std::string> texts;
    for (const QJsonValue& item : value.toArray()) {
        // Items are parsed into a local vector, so a failing item leaves the target unchanged.
        if (std::string error = setFrom(texts.emplace_back(), item); !error.empty())
            return error;
    }
    target = std::move(texts);
    return {};
}

std::string setFrom(ZoneOutline& target, const QJsonValue& value)
{
    const QJsonArray points = value.toArray();
    // toArray gives an empty array for a non-array, hence the isArray test. Fewer than 30 points
    // leave the rest at (0, 0).
    if (!value.isArray() || points.size() > static_cast<qsizetype>(ZoneOutlinePoints))
        return CompactJson(value) + " is not an array of at most 30 [x, y] pairs";
    ZoneOutline outline{};
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QJsonArray pair = points[i].toArray();
        if (pair.size() != 2)
            return "point " + std::to_string(i) + " (" + CompactJson(points[i]) + ") is not an [x, y] pair";
        for (auto [coordinate, member] : {std::pair{0, &ZonePoint::X}, std::pair{1, &ZonePoint::Y}}) {
            if (std::string error = setFrom(outline[static_cast<std::size_t>(i)].*member, pair[coordinate]); !error.empty())
                return "point " + std::to_string(i) + ": " + error;
        }
    }
    // Assigned only after every point parsed.
    target = outline;
    return {};
}

}  // namespace

std::string ReadWholeNumber(const QJsonValue& value, qint64 min, qint64 max, qint64& number)
{
    const auto whole = wholeNumber(value);
    if (!whole)
        return CompactJson(value) + " is not a whole number";
    if (*whole < min || *whole > max)
        return std::to_string(*whole) + " is outside " + std::to_string(min) + ".." + std::to_string(max);
    number = *whole;
    return {};
}

std::span<const ZoneField> ZoneFields()
{
    return Fields;
}

QJsonValue ZoneFieldValue(const TZone& zone, const ZoneField& field)
{
    return std::visit([&](auto member) { return toJson(zone.*member); }, field.member);
}

bool SameZoneField(const TZone& a, const TZone& b, const ZoneField& field)
{
    return std::visit([&](auto member) { return a.*member == b.*member; }, field.member);
}

std::string SetZoneField(TZone& zone, const ZoneField& field, const QJsonValue& value)
{
    return std::visit([&](auto member) { return setFrom(zone.*member, value); }, field.member);
}

std::string CompactJson(const QJsonValue& value)
{
    // Wrapped in an array because a document holds only arrays or objects; the outer brackets are
    // cut off, so 5 gives "[5]" and then "5".
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2).toStdString();
}

}  // namespace corvala
