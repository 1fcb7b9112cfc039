#pragma once

#include "zone.h"

#include <QJsonValue>

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace corvala {

// The fields of TZone by name, in declaration order: what the JSON form of a zone holds, and how
// two zones are compared field by field.
struct ZoneField {
    using Member = std::variant<std::int32_t TZone::*, std::uint32_t TZone::*, std::uint8_t TZone::*, bool TZone::*,
                                std::string TZone::*, std::vector<std::string> TZone::*, ZoneOutline TZone::*>;
    std::string_view name;
    Member member;
};

std::span<const ZoneField> ZoneFields();

// The field's value as JSON: numbers, booleans, texts decoded as Latin-1, arrays of texts, and
// the outline as an array of [x, y] pairs.
QJsonValue ZoneFieldValue(const TZone& zone, const ZoneField& field);

bool SameZoneField(const TZone& a, const TZone& b, const ZoneField& field);

// Sets the field from JSON. Numbers may also be written as "0x" hexadecimal texts; an outline may
// list fewer than 30 points (the rest are 0, 0). Empty when done, otherwise what is wrong with
// the value.
std::string SetZoneField(TZone& zone, const ZoneField& field, const QJsonValue& value);

// A whole number (a JSON number or a "0x" hexadecimal text) within min..max; empty when read,
// otherwise what is wrong with the value.
std::string ReadWholeNumber(const QJsonValue& value, qint64 min, qint64 max, qint64& number);

// A JSON value on one line, as it appears in the JSON text.
std::string CompactJson(const QJsonValue& value);

}  // namespace corvala
