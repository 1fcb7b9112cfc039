#pragma once

#include "store/table_schemas.h"
#include "xbase/status.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace corvala {

// Whether the text fits the field of the table as the player's own tables would store it (its
// width, Windows-1252), so that what a server holds can always go back into the tables; the
// refusal names field and table as the tables' own does.
xbase::Status CheckFits(const TableSchema& schema, std::string_view field, std::string_view text);

// The first refusal among the fields and their texts.
xbase::Status CheckAllFit(const TableSchema& schema,
                          std::initializer_list<std::pair<std::string_view, std::string_view>> texts);

}  // namespace corvala
