/*
 * Reads and writes the migrated tables on the PostgreSQL server through PgDatabase, converting
 * each cell between the server's column types and the common text form of StoreRows. Reading
 * selects each table's mapped columns in order, formats dates and flags in SQL and the rest per
 * kind in ServerCell, then sorts by key. Writing inserts each table in batches with numbered
 * parameters, then moves its ID sequence.
 */
#include "migration_server.h"

#include "pg_text.h"
#include "store/utilities.h"
#include "xbase/field_text.h"

#include <algorithm>

namespace corvala::migration {

namespace {

// A statement carries at most 65535 values; far fewer rows at a time keep each one modest.
constexpr std::size_t MostValuesPerStatement = 65535;
// Users has 22 columns, so 65535 / 22 = 2978 rows would fit; for every table here the 1000 cap is
// the limit that binds.
constexpr std::size_t MostRowsPerStatement = 1000;

std::string ColumnList(const TableMap& map, const std::function<std::string(const Column&)>& item)
{
    std::string list;
    for (const Column& column : map.columns)
        list += (list.empty() ? "" : ", ") + item(column);
    return list;
}

std::string SelectExpression(const Column& column)
{
    const std::string name(column.serverColumn);
    switch (column.kind) {
    case CellKind::Date:
        // Produces the eight-digit text the tables side keeps, so dates compare as text.
        return "to_char(" + name + ", 'YYYYMMDD')";
    case CellKind::Flag:
        // A boolean cast to integer reads back as "1" or "0", the form FlagCell gives on the
        // tables side.
        return name + "::integer";
    default:
        return name;
    }
}

int DecimalsOf(const TableMap& map, const Column& column)
{
    // Dereferences the schema, so only a column of a table that has one may be passed; a field not
    // found gives 0 decimals.
    for (const xbase::Field4Info& field : map.schema->fields)
        if (xbase::SameName(field.name, column.field))
            return field.decimals;
    return 0;
}

Cell ServerCell(const PgRows& rows, int row, int column, const TableMap& map)
{
    // SQL NULL becomes a null cell whatever the kind.
    if (rows.isNull(row, column))
        return Cell();
    const Column& mapped = map.columns[static_cast<std::size_t>(column)];
    switch (mapped.kind) {
    case CellKind::Text:
        // Trailing blanks are cut, as ReadCell does for Text fields.
        return TrimTrailingBlanks(rows.text(row, column));
    case CellKind::MemoTextAsBytes:
    case CellKind::MemoBytes:
        return rows.bytes(row, column);
    case CellKind::TimeOfDay:
        // The double is formatted with the decimals of the matching table field, the same way
        // ReadCell formats it.
        return TimeOfDayCell(rows.real(row, column), DecimalsOf(map, mapped));
    default:
        return rows.text(row, column);
    }
}

PgParam ServerValue(const Column& column, const Cell& cell)
{
    if (!cell)
        return PgParam::null();
    switch (column.kind) {
    case CellKind::MemoTextAsBytes:
    case CellKind::MemoBytes:
        return PgParam::bytes(*cell);
    case CellKind::Date:
        return PgParam(ServerDate(*cell));
    default:
        return PgParam(*cell);
    }
}

xbase::Status InsertTable(PgDatabase& server, const TableMap& map, const std::vector<Row>& rows)
{
    const std::string table(map.serverTable);
    const std::string columns = ColumnList(map, [](const Column& column) { return std::string(column.serverColumn); });
    const std::size_t perStatement = std::min(MostRowsPerStatement, MostValuesPerStatement / map.columns.size());
    // With 2500 rows and a batch of 1000, the statements carry rows 0–999, 1000–1999 and
    // 2000–2499.
    for (std::size_t first = 0; first < rows.size(); first += perStatement) {
        const std::size_t last = std::min(rows.size(), first + perStatement);
        std::string sql = "INSERT INTO " + table + " (" + columns + ") VALUES ";
        std::vector<PgParam> values;
        values.reserve((last - first) * map.columns.size());
        for (std::size_t row = first; row < last; ++row) {
            sql += row == first ? "(" : ", (";
            for (std::size_t column = 0; column < map.columns.size(); ++column) {
                values.push_back(ServerValue(map.columns[column], rows[row][column]));
                // Placeholders keep counting across rows: in a 10-column table the second row
                // takes $11 to $20, matching where its values sit.
                sql += (column == 0 ? "$" : ", $") + std::to_string(values.size());
            }
            sql += ")";
        }
        // A failing batch stops the table; earlier batches were already sent, so only an enclosing
        // transaction undoes them.
        if (const auto inserted = server.run(sql, values); !inserted)
            return xbase::Status(inserted.status().code(), "the " + std::string(map.plural) +
                                                               " could not be stored: " + inserted.status().message());
    }
    // Bookmarks have no ID sequence, and an empty table has no highest ID to move to.
    if (!map.schema || rows.empty())
        return {};
    const std::string id(map.columns.front().serverColumn);
    // pg_get_serial_sequence finds the sequence owned by the ID column; setval without its third
    // argument makes the next value max + 1.
    return server
        .run("SELECT setval(pg_get_serial_sequence('" + table + "', '" + id + "'), max(" + id + ")) FROM " + table)
        .status();
}

}  // namespace

xbase::Status LockServerTables(PgDatabase& server)
{
    std::string tables;
    // Every table is locked in MigratedTables order by one statement.
    for (const TableMap& map : MigratedTables())
        tables += (tables.empty() ? "" : ", ") + std::string(map.serverTable);
    return server.run("LOCK TABLE " + tables + " IN SHARE ROW EXCLUSIVE MODE").status();
}

xbase::Result<StoreRows> ReadServerRows(PgDatabase& server)
{
    StoreRows rows;
    for (std::size_t index = 0; index < TableCount; ++index) {
        const TableMap& map = MigratedTables()[index];
        const auto read =
            server.run("SELECT " + ColumnList(map, SelectExpression) + " FROM " + std::string(map.serverTable));
        if (!read)
            return read.status();
        std::vector<Row>& table = rows.tables[index];
        table.reserve(static_cast<std::size_t>(read->size()));
        for (int row = 0; row < read->size(); ++row) {
            Row cells;
            cells.reserve(map.columns.size());
            for (int column = 0; column < static_cast<int>(map.columns.size()); ++column)
                cells.push_back(ServerCell(*read, row, column, map));
            table.push_back(std::move(cells));
        }
    }
    // A SELECT without ORDER BY returns rows in no set order, so they are sorted before any
    // comparison.
    rows.sortByKey();
    return rows;
}

xbase::Status InsertServerRows(PgDatabase& server, const StoreRows& rows)
{
    // Users first, then assignments, sessions and bookmarks; the first failure stops the rest.
    for (std::size_t index = 0; index < TableCount; ++index)
        if (xbase::Status inserted = InsertTable(server, MigratedTables()[index], rows.tables[index]); !inserted)
            return inserted;
    return {};
}

}  // namespace corvala::migration
