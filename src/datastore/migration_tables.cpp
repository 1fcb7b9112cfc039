/*
 * Reads the data folder's tables and bookmark file into StoreRows and writes StoreRows back as new
 * tables through the xbase engine. Reading opens each table that has a schema and keeps its
 * undeleted records as cells of the common text form. It then reads the bookmarks, choosing each
 * one's owner by the user IDs already read. Writing creates every table in a staging folder inside
 * the data folder and writes the bookmark file. Only then does it rename the staged files over the
 * old ones; the staging folder is removed on the way out, whatever happened.
 */
#include "migration_tables.h"

#include "platform/paths.h"
#include "store/store_table.h"
#include "store/utilities.h"
#include "testing/bookmark_file.h"
#include "xbase/field_text.h"
#include "xbase/xbase.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>

namespace corvala::migration {

namespace {

namespace fs = std::filesystem;
using xbase::Data4;
using xbase::Field4;

// A folder for new files inside the folder they are meant for, so that they move there by
// renaming; removed with whatever is left in it.
class StagingFolder {
public:
    explicit StagingFolder(const fs::path& parent)
    {
        // mkdtemp replaces the six X's in place with a unique suffix and creates the folder, so
        // the pattern must be a writable, NUL-terminated buffer.
        std::string pattern = (parent / ".migration-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
        else
            error_ = std::strerror(errno);
    }
    ~StagingFolder()
    {
        std::error_code ignored;
        // Removes recursively whatever was not moved out; errors are ignored because a destructor
        // cannot report them.
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    // Not copyable, so one folder is never removed by two owners.
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    bool made() const { return !path_.empty(); }
    const fs::path& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    fs::path path_;
    std::string error_;
};

std::string RecordName(const Data4& table)
{
    // Uses the current record number and the file's name without its folder.
    return "record " + std::to_string(table.recNo()) + " of " + table.path().filename().string();
}

bool IsCalendarDate(std::string_view text)
{
    // Only exactly eight digits pass; they are then split into YYYY, MM and DD.
    if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    std::from_chars(text.data(), text.data() + 4, year);
    std::from_chars(text.data() + 4, text.data() + 6, month);
    std::from_chars(text.data() + 6, text.data() + 8, day);
    // ok() rejects a month 13, a day 0 or a day past the month's end, counting leap years.
    return std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}}.ok();
}

xbase::Result<Cell> ReadCell(const Data4& table, const Field4& field, CellKind kind)
{
    switch (kind) {
    case CellKind::Number:
    case CellKind::Flag:
        return Cell(std::to_string(field.getLong()));
    case CellKind::Text:
        // Trailing padding is dropped, the same trimming ServerCell applies.
        return Cell(TrimTrailingBlanks(field.str()));
    case CellKind::MemoText:
    case CellKind::MemoTextAsBytes: {
        auto text = field.memoStr();
        if (!text)
            return text.status();
        return Cell(std::move(*text));
    }
    case CellKind::MemoBytes: {
        auto bytes = field.memoBytes();
        if (!bytes)
            return bytes.status();
        return Cell(std::move(*bytes));
    }
    case CellKind::Date: {
        const std::string text = TrimBlanks(field.str());
        // A blank date becomes a null cell, matching a NULL date on the server.
        if (text.empty())
            return Cell();
        // A nonblank date that is no real calendar day is refused, naming the field and the
        // record.
        if (!IsCalendarDate(text))
            return xbase::Status(xbase::e4data, field.name() + " of " + RecordName(table) + " holds \"" + text +
                                                    "\", which is no date");
        return Cell(text);
    }
    case CellKind::TimeOfDay: {
        const std::string text = TrimBlanks(field.str());
        if (text.empty())
            return Cell();
        // Parsed and reformatted with the field's decimals through TimeOfDayCell, the path
        // ServerCell also takes, so equal times give equal text.
        return Cell(TimeOfDayCell(xbase::ParseNumber(text), field.decimals()));
    }
    }
    return Cell();
}

// The records of the table that are not deleted; none when the table does not exist.
xbase::Result<std::vector<Row>> ReadTable(xbase::Code4& code, const fs::path& folder, const TableMap& map)
{
    auto opened = Data4::open(code, (folder / map.schema->name).string());
    // A table the folder lacks counts as an empty one; any other open error is returned.
    if (!opened && opened.status().code() == xbase::e4missing)
        return std::vector<Row>();
    if (!opened)
        return opened.status();
    Data4& table = **opened;
    // FitsSchema is checked first, so each field named in map.columns can be looked up below.
    if (!FitsSchema(table, *map.schema))
        return xbase::Status(xbase::e4data, table.path().string() + " lacks fields the player needs");
    std::vector<const Field4*> fields;
    for (const Column& column : map.columns)
        fields.push_back(table.field(column.field));
    std::vector<Row> rows;
    // Walks the records from the top while skip reports success; deleted records are left out.
    for (int at = table.top(); at == xbase::r4success; at = table.skip()) {
        if (table.deleted())
            continue;
        Row row;
        row.reserve(fields.size());
        for (std::size_t column = 0; column < fields.size(); ++column) {
            auto cell = ReadCell(table, *fields[column], map.columns[column].kind);
            // One unreadable cell aborts the whole read.
            if (!cell)
                return cell.status();
            row.push_back(std::move(*cell));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string FlagCell(bool value)
{
    return value ? "1" : "0";
}

// The bookmarks of the file. A section name that more than one student and course give (a user
// ID of seven digits or more) is read as the one whose user the tables hold.
xbase::Result<std::vector<Row>> ReadBookmarkRows(const fs::path& file, const std::vector<Row>& users)
{
    const auto sections = ReadBookmarkSections(file);
    if (!sections)
        return sections.status();
    // The IDs as the Users rows hold them, to test section owners against.
    std::set<std::string> userIds;
    for (const Row& user : users)
        userIds.insert(user[0].value_or(""));
    std::vector<Row> rows;
    for (const BookmarkSectionEntry& entry : *sections) {
        const auto owners = BookmarkSectionOwners(entry.section);
        if (owners.empty())
            return xbase::Status(xbase::e4data, "The bookmark file " + file.string() + " has a section [" +
                                                    entry.section + "] that names no student and course");
        const auto known = std::find_if(owners.begin(), owners.end(), [&](const auto& owner) {
            return userIds.contains(std::to_string(owner.first));
        });
        // Picks the first owner whose user ID the tables hold; when none is known, the first owner
        // is taken.
        const auto& [userId, courseId] = known == owners.end() ? owners.front() : *known;
        // Cells follow the bookmark columns: user, course, then the two flags as "1" or "0".
        rows.push_back({std::to_string(userId), courseId, FlagCell(entry.info.HasBookMark),
                        FlagCell(entry.info.WasOrigTest)});
    }
    return rows;
}

xbase::Status WriteCell(Field4& field, CellKind kind, const Cell& cell)
{
    // A blank field already holds an empty text, an empty memo, a blank date or time.
    if (!cell || cell->empty())
        return {};
    switch (kind) {
    case CellKind::MemoText:
    case CellKind::MemoTextAsBytes:
        return field.memoAssign(*cell);
    case CellKind::MemoBytes:
        return field.memoAssignN(cell->data(), cell->size());
    default:
        return field.assign(*cell);
    }
}

xbase::Status WriteTable(xbase::Code4& code, const fs::path& folder, const TableMap& map, const std::vector<Row>& rows)
{
    // Created in the given folder, which WriteDataFolder makes the staging folder, with the
    // schema's fields and tags.
    auto created = Data4::create(code, (folder / map.schema->name).string(), map.schema->fields, map.schema->tags);
    if (!created)
        return created.status();
    Data4& table = **created;
    std::vector<Field4*> fields;
    for (const Column& column : map.columns)
        fields.push_back(table.field(column.field));
    for (const Row& row : rows) {
        // Each row starts as a blank record, so the cells WriteCell skips stay blank.
        if (xbase::Status appended = table.appendBlank(); !appended)
            return appended;
        for (std::size_t column = 0; column < fields.size(); ++column)
            if (xbase::Status written = WriteCell(*fields[column], map.columns[column].kind, row[column]); !written) {
                // The half-written record is discarded before the error is returned with the row's
                // name in front.
                table.discard();
                return xbase::Status(written.code(), RowName(map, row) + ": " + written.message());
            }
        // unlock ends each record before the next is appended; its failure is returned as it is.
        if (xbase::Status stored = table.unlock(); !stored)
            return stored;
    }
    return {};
}

std::vector<StudentBookmark> StudentBookmarks(const std::vector<Row>& rows)
{
    std::vector<StudentBookmark> bookmarks;
    bookmarks.reserve(rows.size());
    for (const Row& row : rows) {
        const std::string userId = row[0].value_or("");
        StudentBookmark bookmark;
        std::from_chars(userId.data(), userId.data() + userId.size(), bookmark.userId);
        bookmark.courseId = row[1].value_or("");
        // A flag is true only for the exact text "1"; "0" or a null cell gives false.
        bookmark.info = BookmarkInfo{row[2] == "1", row[3] == "1"};
        bookmarks.push_back(std::move(bookmark));
    }
    return bookmarks;
}

// Moves the table's files from the staging folder into the folder, in place of the files of its
// name there, whatever their letter case.
xbase::Status PutInPlace(const fs::path& staged, const fs::path& folder, const std::string& tableName)
{
    for (const char* extension : {".dbf", ".fpt"}) {
        // An extension with no staged file is skipped.
        const fs::path from = paths::resolve((staged / (tableName + extension)).string());
        const fs::path to = folder / (tableName + extension);
        const fs::path replaced = paths::resolve(to.string());
        std::error_code error;
        if (!fs::exists(from, error))
            continue;
        // When the existing file's name differs from the target, it is removed first, so the old
        // and new spellings do not both remain.
        if (replaced != to)
            fs::remove(replaced, error);
        if (!error)
            fs::rename(from, to, error);
        if (error)
            return xbase::Status(xbase::e4write, to.string() + " could not be put in place: " + error.message());
    }
    return {};
}

}  // namespace

xbase::Result<StoreRows> ReadDataFolder(xbase::Code4& code, const DataFolderFiles& files)
{
    StoreRows rows;
    for (std::size_t index = 0; index < TableCount; ++index) {
        const TableMap& map = MigratedTables()[index];
        // The bookmark file has no schema; it is read after the loop.
        if (!map.schema)
            continue;
        auto read = ReadTable(code, files.dataFolder, map);
        if (!read)
            return read.status();
        rows.tables[index] = std::move(*read);
    }
    // Users, first in the loop, is already read, so its IDs can settle ambiguous bookmark
    // sections.
    auto bookmarks = ReadBookmarkRows(files.bookmarkFile, rows.tables[Users]);
    if (!bookmarks)
        return bookmarks.status();
    rows.tables[Bookmarks] = std::move(*bookmarks);
    rows.sortByKey();
    return rows;
}

xbase::Status WriteDataFolder(xbase::Code4& code, const DataFolderFiles& files, const StoreRows& rows)
{
    // Made inside the data folder so that the final moves are renames on one file system.
    const StagingFolder staging(files.dataFolder);
    if (!staging.made())
        return xbase::Status(xbase::e4create, "no folder for the new tables can be made in " +
                                                  files.dataFolder.string() + ": " + staging.error());
    for (std::size_t index = 0; index < TableCount; ++index) {
        const TableMap& map = MigratedTables()[index];
        if (!map.schema)
            continue;
        if (xbase::Status written = WriteTable(code, staging.path(), map, rows.tables[index]); !written)
            return xbase::Status(written.code(), "the table " + map.schema->name + " could not be written: " +
                                                     written.message());
    }
    // An empty bookmark list leaves the bookmark file untouched.
    if (!rows.tables[Bookmarks].empty())
        if (xbase::Status written = WriteBookmarks(files.bookmarkFile, StudentBookmarks(rows.tables[Bookmarks]));
            !written)
            return written;
    // Tables are put in place only after every staged table and the bookmark file were written; a
    // failure returns at once, and staging's destructor removes what remains.
    for (const TableMap& map : MigratedTables())
        if (map.schema)
            if (xbase::Status placed = PutInPlace(staging.path(), files.dataFolder, map.schema->name); !placed)
                return placed;
    return {};
}

}  // namespace corvala::migration
