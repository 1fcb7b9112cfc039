/*
 * Maps each migrated table between the data folder's tables and the server, and works on
 * StoreRows, the per-table row lists in one common text form. Both sides read into StoreRows and
 * call sortByKey. After that, FirstDifference can walk the two in step and name the first count or
 * row that differs. CheckFitsTables tests rows bound for the tables against their field layouts.
 * The bookmark file has no schema, and its key spans two columns rather than one.
 */
#include "migration_rows.h"

#include "field_fit.h"
#include "testing/test_schemas.h"
#include "xbase/field_text.h"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace corvala::migration {

namespace {

// Parses the leading decimal digits; a null cell or text that does not start with a number gives
// 0.
std::int64_t NumberOf(const Cell& cell)
{
    std::int64_t number = 0;
    if (cell)
        std::from_chars(cell->data(), cell->data() + cell->size(), number);
    return number;
}

bool IsBookmarkFile(const TableMap& table)
{
    return table.schema == nullptr;
}

// The key of a row: the ID, or the user and course of a bookmark.
bool SameKey(const TableMap& table, const Row& a, const Row& b)
{
    return a[0] == b[0] && (!IsBookmarkFile(table) || a[1] == b[1]);
}

std::string Counted(std::size_t count, const TableMap& table)
{
    // Picks the noun by count: 1 gives "1 user", 3 gives "3 users".
    return std::to_string(count) + " " + std::string(count == 1 ? table.singular : table.plural);
}

std::string ColumnName(const Column& column)
{
    // Bookmark columns have no field name, so their server column names them instead.
    return std::string(column.field.empty() ? column.serverColumn : column.field);
}

}  // namespace

const std::array<TableMap, TableCount>& MigratedTables()
{
    using enum CellKind;
    // A Row's cells follow this column order on both sides, and the server's SELECT and INSERT
    // list the columns in it too.
    static const std::array<TableMap, TableCount> tables{
        TableMap{"users",
                 "user",
                 "corvala.users",
                 &UsersSchema(),
                 {{"ID", "id", Number},
                  {"USERNAME", "username", Text},
                  {"FIRSTNAME", "firstname", MemoText},
                  {"LASTNAME", "lastname", MemoText},
                  {"PASSWORD", "password", MemoTextAsBytes},
                  {"SSN", "ssn", Text},
                  {"COMPANY", "company", Text},
                  {"DATE", "added", Date},
                  {"EMAIL", "email", MemoText},
                  {"PHONE", "phone", MemoText},
                  {"FAX", "fax", MemoText},
                  {"ADLINE1", "adline1", MemoText},
                  {"ADLINE2", "adline2", MemoText},
                  {"CITY", "city", MemoText},
                  {"STATE", "state", MemoText},
                  {"POSTALCD", "postalcd", MemoText},
                  {"COUNTRY", "country", MemoText},
                  {"RIGHTS", "rights", MemoText},
                  {"EMPID", "empid", Number},
                  {"STATUS", "status", Number},
                  {"CURSESID", "cursesid", Number},
                  {"LASTIP", "lastip", Text}}},
        TableMap{"assignments",
                 "assignment",
                 "corvala.assignments",
                 &AssignSchema(),
                 {{"ID", "id", Number},
                  {"USERID", "userid", Number},
                  {"PRODID", "prodid", Text},
                  {"PRODTYPE", "prodtype", Number},
                  {"LASTACTIVE", "lastactive", Number},
                  {"LASTPOST", "lastpost", Number},
                  {"BESTPOST", "bestpost", Number},
                  {"RIGHTS", "rights", MemoText},
                  {"EXCEPTIONS", "exceptions", MemoBytes},
                  {"DATE", "added", Date}}},
        TableMap{"sessions",
                 "session",
                 "corvala.sessions",
                 &TestSessionSchema(),
                 {{"ID", "id", Number},
                  {"ASSIGNID", "assignid", Number},
                  {"TYPEFLAG", "typeflag", Number},
                  {"DATE", "started", Date},
                  {"TIMESTART", "timestart", TimeOfDay},
                  {"TIMEEND", "timeend", TimeOfDay},
                  {"QTAKEN", "qtaken", Number},
                  {"QRIGHT", "qright", Number},
                  {"ANSWERS", "answers", MemoBytes},
                  {"HISTORY", "history", MemoBytes}}},
        TableMap{"bookmarks",
                 "bookmark",
                 "corvala.bookmarks",
                 nullptr,
                 {{"", "userid", Number},
                  {"", "courseid", Text},
                  {"", "has_bookmark", Flag},
                  {"", "was_orig_test", Flag}}},
    };
    return tables;
}

bool StoreRows::empty() const
{
    return std::all_of(tables.begin(), tables.end(), [](const std::vector<Row>& rows) { return rows.empty(); });
}

void StoreRows::sortByKey()
{
    for (std::vector<Row>& rows : tables)
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            // Sorting on the numeric key puts ID 9 before 10, which a text comparison would
            // reverse. The whole row breaks ties, so one user's bookmarks order by course and both
            // stores sort alike.
            const std::int64_t first = NumberOf(a[0]);
            const std::int64_t second = NumberOf(b[0]);
            return std::tie(first, a) < std::tie(second, b);
        });
}

std::optional<std::string> TimeOfDayCell(double value, int decimals)
{
    // The tables side and the server side both format times through here, so the same double with
    // the same decimals yields the same text; a formatting failure gives a null cell.
    auto text = xbase::FormatNumber(value, 0, static_cast<unsigned>(decimals));
    if (!text)
        return std::nullopt;
    return std::string(xbase::TrimLeadingBlanks(*text));
}

std::string RowName(const TableMap& table, const Row& row)
{
    // Bookmark rows have no ID, so user and course name them; a null key cell shows as empty text.
    if (IsBookmarkFile(table))
        return "the bookmark of user " + row[0].value_or("") + " and course " + row[1].value_or("");
    return std::string(table.singular) + " " + row[0].value_or("");
}

std::string FirstDifference(const StoreRows& held, const StoreRows& source, std::string_view sourceName)
{
    for (std::size_t index = 0; index < TableCount; ++index) {
        const TableMap& table = MigratedTables()[index];
        const std::vector<Row>& heldRows = held.tables[index];
        const std::vector<Row>& sourceRows = source.tables[index];
        // Counts are compared first, since rows can only be paired one to one when both sides hold
        // as many.
        if (heldRows.size() != sourceRows.size())
            return Counted(heldRows.size(), table) + ", not the " + std::to_string(sourceRows.size()) + " of " +
                   std::string(sourceName);
        // Both sides are sorted by key, so equal contents pair row for row; mismatch returns the
        // first pair that differs.
        const auto differing = std::mismatch(heldRows.begin(), heldRows.end(), sourceRows.begin());
        if (differing.first == heldRows.end())
            continue;
        const Row& heldRow = *differing.first;
        const Row& sourceRow = *differing.second;
        // When the first differing pair has different keys, the held row is named as a whole
        // instead of a column.
        if (!SameKey(table, heldRow, sourceRow))
            return RowName(table, heldRow) + ", which is not among those of " + std::string(sourceName);
        // Same key: the first column whose cells differ, by text or by one being null, is named.
        for (std::size_t column = 0; column < heldRow.size(); ++column)
            if (heldRow[column] != sourceRow[column])
                return RowName(table, heldRow) + " differs in " + ColumnName(table.columns[column]);
    }
    return {};
}

xbase::Status CheckFitsTables(const StoreRows& rows)
{
    for (std::size_t index = 0; index < TableCount; ++index) {
        const TableMap& table = MigratedTables()[index];
        // The bookmark file has no field layout to fit, so its rows are never checked.
        if (!table.schema)
            continue;
        for (const Row& row : rows.tables[index])
            for (std::size_t column = 0; column < row.size(); ++column) {
                const Column& mapped = table.columns[column];
                // Binary memos and null cells are skipped; each other cell is checked against its
                // column's field.
                if (mapped.kind == CellKind::MemoBytes || !row[column])
                    continue;
                // The first value that does not fit stops the check; its code is kept and the row
                // is prefixed to its message.
                if (xbase::Status fits = CheckFits(*table.schema, mapped.field, *row[column]); !fits)
                    return xbase::Status(fits.code(), RowName(table, row) + ": " + fits.message());
            }
    }
    return {};
}

}  // namespace corvala::migration
