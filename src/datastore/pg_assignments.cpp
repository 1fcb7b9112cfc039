/*
 * Keeps one row of corvala.assignments as the current record, for callers that work one record at
 * a time. Lookups run a SELECT through goTo, which copies the first row into current_ or clears
 * it. Getters then read current_ and give 0 or empty text when nothing is current. Each setter
 * sends one UPDATE naming the current id, and updateCurrent then re-reads the row with GoToRecord,
 * so current_ shows what the server stored. Adds go through insertOnce so a retried statement adds
 * no second row. The list methods report through the caller's callbacks and leave the current
 * record alone.
 */
#include "pg_assignments.h"

#include "field_fit.h"
#include "pg_text.h"
#include "store/table_schemas.h"
#include "store/utilities.h"
#include "xbase/xbase.h"

namespace corvala {

namespace {

// goTo reads these by index, so the order matters: 0 id, 1 userid, 2 prodid, 3 prodtype, 4
// lastactive, 5 lastpost, 6 bestpost, 7 exceptions, 8 the added date as YYYYMMDD text. A column
// added or moved here must change goTo too.
constexpr const char* RowColumns =
    "id, userid, prodid, prodtype, lastactive, lastpost, bestpost, exceptions, to_char(added, 'YYYYMMDD')";
// GetProdId pads the product ID back to this width, because the row stores it with trailing blanks
// trimmed.
constexpr std::size_t ProdIdWidth = 10;

// The condition follows WHERE and may carry ORDER BY or LIMIT after it, as GoToAssignment's does.
std::string Select(std::string_view condition)
{
    return std::string("SELECT ") + RowColumns + " FROM corvala.assignments WHERE " + std::string(condition);
}

}  // namespace

bool PgAssignments::goTo(std::string_view sql, std::initializer_list<PgParam> params)
{
    // A failed statement and an empty result are handled alike: nothing is current, and the
    // failure's reason is not kept.
    const auto rows = database_->run(sql, params);
    if (!rows || rows->empty()) {
        current_.reset();
        return false;
    }
    // integer parses the text form into int64, which is narrowed here; NULL or non-numeric text
    // gives 0.
    const auto number = [&](int column) { return static_cast<std::int32_t>(rows->integer(0, column)); };
    // Column 7 is bytea and is unescaped to raw bytes; column 8 is empty text when the date is
    // NULL.
    current_ = Row{number(0),         number(1), rows->text(0, 2),  number(3),       number(4),
                   number(5),         number(6), rows->bytes(0, 7), rows->text(0, 8)};
    return true;
}

bool PgAssignments::GoToAssignment(std::int32_t UserID, const std::string& ProdID)
{
    // Trimming matches how AddAssignment stored the ID. When a user has the same product twice,
    // ORDER BY id LIMIT 1 picks the lowest id.
    return goTo(Select("userid = $1 AND prodid = $2 ORDER BY id LIMIT 1"), {UserID, TrimTrailingBlanks(ProdID)});
}

bool PgAssignments::GoToRecord(std::int32_t AssignmentID)
{
    return goTo(Select("id = $1"), {AssignmentID});
}

bool PgAssignments::Exists(std::int32_t UserID)
{
    // The current record is left untouched. A failed query reads as no assignment.
    const auto rows = database_->run("SELECT 1 FROM corvala.assignments WHERE userid = $1 LIMIT 1", {UserID});
    return rows && !rows->empty();
}

xbase::Result<std::int32_t> PgAssignments::AddAssignment(std::int32_t UserID, std::int32_t ProdType,
                                                         std::int32_t LastActive, const std::string& ProdID)
{
    // Each value is checked against the assignment schema's field widths before anything is sent.
    // A value that does not fit returns CheckAllFit's status, and no row is added.
    if (xbase::Status fits = CheckAllFit(AssignSchema(), {{"USERID", std::to_string(UserID)},
                                                           {"PRODTYPE", std::to_string(ProdType)},
                                                           {"LASTACTIVE", std::to_string(LastActive)},
                                                           {"PRODID", ProdID}});
        !fits)
        return fits;
    // The added date is today's date, converted by ServerDate. insertOnce adds a change key, so a
    // send repeated after a lost connection gives back the first row's id.
    const auto added = database_->insertOnce(
        "corvala.assignments", "userid, prodtype, lastactive, prodid, added",
        {UserID, ProdType, LastActive, TrimTrailingBlanks(ProdID), ServerDate(xbase::date4today())});
    if (!added)
        return added.status();
    const auto id = static_cast<std::int32_t>(*added);
    // The new row becomes current so that setters can follow at once. GoToRecord's result is not
    // checked; the id is returned either way.
    GoToRecord(id);
    return id;
}

std::int32_t PgAssignments::GetNextId()
{
    // MAX over no rows is NULL, which COALESCE turns into 0, so an empty table gives 1. A failed
    // query also gives 1.
    const auto rows = database_->run("SELECT COALESCE(MAX(id), 0) + 1 FROM corvala.assignments");
    return rows ? static_cast<std::int32_t>(rows->integer(0, 0)) : 1;
}

// current() gives 0 for each of these getters when nothing is current.
std::int32_t PgAssignments::GetAssignmentId() { return current(&Row::id); }
std::int32_t PgAssignments::GetUserId() { return current(&Row::userId); }
std::int32_t PgAssignments::GetProdType() { return current(&Row::prodType); }
std::int32_t PgAssignments::GetLastActive() { return current(&Row::lastActive); }
std::int32_t PgAssignments::GetLastPost() { return current(&Row::lastPost); }
std::int32_t PgAssignments::GetBestPost() { return current(&Row::bestPost); }

std::string PgAssignments::GetProdId()
{
    // The result is empty when nothing is current.
    return current_ ? PaddedTo(current_->prodId, ProdIdWidth) : std::string();
}

std::string PgAssignments::GetDate()
{
    if (!current_)
        return {};
    // A blank added date is formatted from DateOfBlank rather than from an empty string.
    return FormatShortDate(current_->date.empty() ? DateOfBlank : current_->date);
}

xbase::Status PgAssignments::setColumn(std::string_view column, const PgParam& value, std::string_view field,
                                       const std::string& fieldText)
{
    // An empty field name, as SetBookmarks passes, skips the width check.
    if (!current_)
        return xbase::Status(xbase::r4eof, "no assignment is current");
    if (!field.empty())
        if (xbase::Status fits = CheckFits(AssignSchema(), field, fieldText); !fits)
            return fits;
    // The column name is pasted into the SQL text; the value travels as $2 and the id as $1.
    return updateCurrent("UPDATE corvala.assignments SET " + std::string(column) + " = $2 WHERE id = $1 RETURNING id",
                         value);
}

xbase::Status PgAssignments::updateCurrent(std::string_view sql, const PgParam& value)
{
    // Callers check current_ before calling here.
    const std::int32_t id = current_->id;
    const auto updated = database_->run(sql, {id, value});
    if (!updated)
        return updated.status();
    // RETURNING gives no row when the id matched nothing, which happens when the row was deleted
    // since it was read.
    if (updated->empty())
        return xbase::Status(xbase::r4eof, "the assignment " + std::to_string(id) + " is gone");
    // The row is re-read so that server-computed values, such as bestpost from GREATEST, appear in
    // current_.
    GoToRecord(id);
    return {};
}

xbase::Status PgAssignments::SetLastActive(std::int32_t Value)
{
    return setColumn("lastactive", Value, "LASTACTIVE", std::to_string(Value));
}

xbase::Status PgAssignments::SetLastPost(std::int32_t Value)
{
    return setColumn("lastpost", Value, "LASTPOST", std::to_string(Value));
}

xbase::Status PgAssignments::SetBestPost(std::int32_t Value)
{
    return setColumn("bestpost", Value, "BESTPOST", std::to_string(Value));
}

// Example: with bestpost 80, a Percentage of 65 stores lastpost 65 and keeps bestpost 80, while 90
// sets both to 90. Because one statement does both, there is no gap between reading bestpost and
// writing it.
xbase::Status PgAssignments::RecordPostTest(std::int32_t Percentage)
{
    if (!current_)
        return xbase::Status(xbase::r4eof, "no assignment is current");
    // Only the LASTPOST width is checked, although the same value may also go into bestpost.
    if (xbase::Status fits = CheckFits(AssignSchema(), "LASTPOST", std::to_string(Percentage)); !fits)
        return fits;
    return updateCurrent(
        "UPDATE corvala.assignments SET lastpost = $2, bestpost = GREATEST(bestpost, $2) WHERE id = $1 RETURNING id",
        Percentage);
}

xbase::Result<std::string> PgAssignments::GetBookmarks()
{
    if (!current_)
        return xbase::Status(xbase::r4eof, "no assignment is current");
    // The stored bytes are decoded into marks text by DecodeProgressMarks.
    return DecodeProgressMarks(current_->exceptions);
}

xbase::Status PgAssignments::SetBookmarks(const std::string& Marks)
{
    if (!current_)
        return xbase::Status(xbase::r4eof, "no assignment is current");
    // An encoding failure returns before anything is sent.
    const auto stored = EncodeProgressMarks(Marks);
    if (!stored)
        return stored.status();
    // The value is sent as a bytea parameter, with no schema width check.
    return setColumn("exceptions", PgParam::bytes(*stored), {}, {});
}

// Start and end are called even when the query fails or finds nothing, so a caller cannot tell a
// failure from an empty list. Each row reaches OnAssignment as id and prodid, both as text.
void PgAssignments::ListAssignmentsByTypes(std::int32_t UserID, std::int32_t ProdType)
{
    if (OnAssignmentListStart)
        OnAssignmentListStart();
    const auto rows = database_->run(
        "SELECT id, prodid FROM corvala.assignments WHERE userid = $1 AND prodtype = $2 ORDER BY id", {UserID, ProdType});
    if (rows)
        for (int row = 0; row < rows->size(); ++row)
            if (OnAssignment)
                OnAssignment(rows->text(row, 0), rows->text(row, 1));
    if (OnAssignmentListEnd)
        OnAssignmentListEnd();
}

void PgAssignments::ListAssignmentsByProduct(const std::string& ProdID)
{
    if (OnProductListStart)
        OnProductListStart();
    const auto rows =
        database_->run("SELECT id FROM corvala.assignments WHERE prodid = $1 ORDER BY id", {TrimBlanks(ProdID)});
    if (rows)
        for (int row = 0; row < rows->size(); ++row)
            if (OnProductAssignment)
                OnProductAssignment(static_cast<std::int32_t>(rows->integer(row, 0)));
    if (OnProductListEnd)
        OnProductListEnd();
}

xbase::Status PgAssignments::DeleteAssignment(std::int32_t UserID, const std::string& ProdID)
{
    // The subquery picks the row GoToAssignment would pick, the lowest id for that user and
    // product, so each call deletes one row even when there are duplicates.
    const auto deleted = database_->run(
        "DELETE FROM corvala.assignments WHERE id = (SELECT id FROM corvala.assignments WHERE userid = $1 AND "
        "prodid = $2 ORDER BY id LIMIT 1) RETURNING id",
        {UserID, TrimTrailingBlanks(ProdID)});
    if (!deleted)
        return deleted.status();
    // The message names ProdID as given, untrimmed.
    if (deleted->empty())
        return xbase::Status(xbase::r4eof, "user " + std::to_string(UserID) + " has no assignment of " + ProdID);
    // The current record is forgotten only when it was the deleted row.
    if (current_ && current_->id == static_cast<std::int32_t>(deleted->integer(0, 0)))
        current_.reset();
    return {};
}

}  // namespace corvala
