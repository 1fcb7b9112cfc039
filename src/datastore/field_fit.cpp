/*
 * Checks texts against a table schema's fields by encoding each one as the tables would store it,
 * in Windows-1252 and at the field's width.
 */
#include "field_fit.h"

#include "xbase/field_text.h"
#include "xbase/xbase.h"

#include <string>

namespace corvala {

xbase::Status CheckFits(const TableSchema& schema, std::string_view field, std::string_view text)
{
    for (const xbase::Field4Info& info : schema.fields) {
        if (!xbase::SameName(info.name, field))
            continue;
        // The encoded text is only tested here and then discarded.
        const auto stored = xbase::EncodeFieldText(xbase::CodePage::windowsAnsi(), info.type,
                                                   static_cast<unsigned>(info.length), text);
        if (stored)
            return {};
        // The encoder's own message explains why the text does not fit.
        return xbase::Status::refusedValue(xbase::e4value, info.name, schema.name + ".dbf", stored.status().message());
    }
    // A field name the schema lacks is refused as well.
    return xbase::Status(xbase::e4value, "the table " + schema.name + " has no field " + std::string(field));
}

xbase::Status CheckAllFit(const TableSchema& schema,
                          std::initializer_list<std::pair<std::string_view, std::string_view>> texts)
{
    // Stops at the first refusal, in the order given.
    for (const auto& [field, text] : texts)
        if (xbase::Status fits = CheckFits(schema, field, text); !fits)
            return fits;
    return {};
}

}  // namespace corvala
