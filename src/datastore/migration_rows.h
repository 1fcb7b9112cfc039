#pragma once

// The students' data as a migration between the tables and the server carries it: the rows of
// each table, every value in one form that both stores give back alike, so that what one holds
// can be compared with what the other would receive.

#include "store/table_schemas.h"
#include "xbase/status.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvala::migration {

// How the tables and the server keep a value, and the form a row carries it in.
enum class CellKind {
    Number,           // N field, integer column: decimal digits
    Text,             // C field, text column: UTF-8 without trailing blanks
    MemoText,         // text memo, text column: UTF-8
    MemoTextAsBytes,  // text memo, bytea column holding its UTF-8 (the password)
    MemoBytes,        // binary memo, bytea column: the bytes
    Date,             // D field, date column: YYYYMMDD, none for a blank date (NULL)
    TimeOfDay,        // F field, double precision column: the field's decimals, none when blank (NULL)
    Flag,             // a key of the bookmark file, boolean column: "1" or "0"
};

struct Column {
    // The table's field; empty for a value of the bookmark file.
    std::string_view field;
    std::string_view serverColumn;
    CellKind kind;
};

// One table as both stores hold it.
struct TableMap {
    std::string_view plural;    // "users"
    std::string_view singular;  // "user"
    std::string_view serverTable;
    // The layout of the data folder's table; null for the bookmark file.
    const TableSchema* schema;
    // The key first: the ID, or the user and course of a bookmark.
    std::vector<Column> columns;
};

enum TableIndex : std::size_t { Users, Assignments, Sessions, Bookmarks, TableCount };

// The tables a migration copies, in the order of TableIndex: the order in which they are read,
// written and reported.
const std::array<TableMap, TableCount>& MigratedTables();

// A value in the form of its kind; none for a blank date or time.
using Cell = std::optional<std::string>;
using Row = std::vector<Cell>;

// The rows of every table of one store.
struct StoreRows {
    std::array<std::vector<Row>, TableCount> tables;

    bool empty() const;
    // Puts each table's rows in the order of their keys, so that stores holding the same rows
    // compare equal.
    void sortByKey();
    bool operator==(const StoreRows&) const = default;
};

// A time of day as its field holds it: the value with that many decimals.
std::optional<std::string> TimeOfDayCell(double value, int decimals);

// "user 7"; "the bookmark of user 7 and course C1".
std::string RowName(const TableMap& table, const Row& row);

// How the rows a target holds differ from those of the source, named as in "3 users, not the 4
// of the tables", "user 7 differs in FIRSTNAME"; empty when they do not.
std::string FirstDifference(const StoreRows& held, const StoreRows& source, std::string_view sourceName);

// Whether every value fits its field of the tables, as the player's own tables would store it;
// the refusal names the row.
xbase::Status CheckFitsTables(const StoreRows& rows);

}  // namespace corvala::migration
