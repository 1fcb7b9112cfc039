/*
 * Keeps the assignment records behind a cursor: GoToAssignment and GoToRecord move the current
 * record, and the getters, setters and RecordPostTest then act on it. Field and tag pointers are
 * bound once in the constructor, and only when the table is usable. Every method checks usability
 * first and returns zero, an empty value or the table's unusable status otherwise. Changes go
 * through table_.change with a list of field assignments. The two list methods report through
 * optional callbacks, with start and end calls around each listing.
 */
#include "assignments_table.h"

#include "utilities.h"

namespace corvala {

AssignmentsTable::AssignmentsTable(EngineContext& context, const std::string& databaseDir)
    : table_(context, databaseDir, AssignSchema())
{
    // When the table is unusable the pointers stay unbound, which is why every member checks
    // usable() before touching them.
    if (!table_.usable())
        return;
    id_ = &table_.field("ID");
    userId_ = &table_.field("USERID");
    prodId_ = &table_.field("PRODID");
    prodType_ = &table_.field("PRODTYPE");
    lastActive_ = &table_.field("LASTACTIVE");
    lastPost_ = &table_.field("LASTPOST");
    bestPost_ = &table_.field("BESTPOST");
    rights_ = &table_.field("RIGHTS");
    exceptions_ = &table_.field("EXCEPTIONS");
    date_ = &table_.field("DATE");
    idTag_ = &table_.tag("ID");
    userIdTag_ = &table_.tag("USERID");
    prodIdTag_ = &table_.tag("PRODID");
    // Only a table that was opened rather than created gets the ID tag selected and the cursor
    // moved to its bottom record.
    if (!table_.created()) {
        table_.data().tagSelect(idTag_);
        table_.data().bottom();
    }
}

// Seeks the first record with this UserID on the USERID tag, then walks forward while USERID still
// matches and visit keeps returning true. Each matching record is current while visit runs.
void AssignmentsTable::walkUser(std::int32_t UserID, const std::function<bool()>& visit)
{
    if (!table_.usable())
        return;
    bool more = true;
    table_.walk(userIdTag_, table_.seekNumberResult(*userIdTag_, UserID),
                [&] { return more && userId_->getInt() == UserID; }, [&] { more = visit(); });
}

bool AssignmentsTable::GoToAssignment(std::int32_t UserID, const std::string& ProdID)
{
    // Both sides are compared after trailing blanks are trimmed, so a stored "AB  " matches "AB".
    const std::string wanted = TrimTrailingBlanks(ProdID);
    std::uint32_t found = 0;
    walkUser(UserID, [&] {
        if (TrimTrailingBlanks(prodId_->str()) != wanted)
            return true;
        // The record number is kept and the walk stopped by returning false. A recNo of 0 stands
        // for not found, and go then makes the found record current after the walk.
        found = table_.data().recNo();
        return false;
    });
    if (found == 0)
        return false;
    table_.data().go(found);
    return true;
}

bool AssignmentsTable::GoToRecord(std::int32_t AssignmentID)
{
    return table_.usable() && table_.seekNumber(*idTag_, AssignmentID);
}

bool AssignmentsTable::Exists(std::int32_t UserID)
{
    return table_.usable() && table_.seekNumber(*userIdTag_, UserID);
}

xbase::Result<std::int32_t> AssignmentsTable::AddAssignment(std::int32_t UserID, std::int32_t ProdType,
                                                       std::int32_t LastActive, const std::string& ProdID)
{
    if (!table_.usable())
        return table_.unusable();
    // The ID comes from the index before the blank record is appended, so the new empty record
    // plays no part in picking it.
    const std::int32_t id = GetNextId();
    if (xbase::Status appended = table_.data().appendBlank(); !appended)
        return appended;
    const xbase::Status stored = table_.change({
        [&] { return id_->assignLong(id); },
        [&] { return userId_->assignLong(UserID); },
        [&] { return prodType_->assignLong(ProdType); },
        [&] { return lastActive_->assignLong(LastActive); },
        [&] { return prodId_->assign(ProdID); },
        [&] { return lastPost_->assignLong(-1); },
        [&] { return bestPost_->assignLong(-1); },
        [&] { return date_->assign(xbase::date4today()); },
    });
    if (!stored)
        return stored;
    return id;
}

std::int32_t AssignmentsTable::GetNextId()
{
    // Gives 1 when the table is unusable.
    return table_.usable() ? static_cast<std::int32_t>(table_.nextId(*idTag_, *id_)) : 1;
}

std::int32_t AssignmentsTable::intField(xbase::Field4* field)
{
    // Reads whatever record is current, with no eof check, unlike the setters; gives 0 when the
    // table is unusable.
    return table_.usable() ? field->getInt() : 0;
}

xbase::Status AssignmentsTable::currentRecord()
{
    if (!table_.usable())
        return table_.unusable();
    // Setters refuse with r4eof when the cursor is past the end or on record 0, so a failed lookup
    // cannot lead to a write.
    if (table_.data().eof() || table_.data().recNo() == 0)
        return xbase::Status(xbase::r4eof, "no assignment is current");
    return xbase::Status();
}

xbase::Status AssignmentsTable::setIntField(xbase::Field4* field, std::int32_t value)
{
    if (xbase::Status current = currentRecord(); !current)
        return current;
    return table_.change({[&] { return field->assignLong(value); }});
}

std::int32_t AssignmentsTable::GetAssignmentId() { return intField(id_); }
std::int32_t AssignmentsTable::GetUserId() { return intField(userId_); }
std::int32_t AssignmentsTable::GetProdType() { return intField(prodType_); }
std::int32_t AssignmentsTable::GetLastActive() { return intField(lastActive_); }
std::int32_t AssignmentsTable::GetLastPost() { return intField(lastPost_); }
std::int32_t AssignmentsTable::GetBestPost() { return intField(bestPost_); }
xbase::Status AssignmentsTable::SetLastActive(std::int32_t Value) { return setIntField(lastActive_, Value); }
xbase::Status AssignmentsTable::SetLastPost(std::int32_t Value) { return setIntField(lastPost_, Value); }
xbase::Status AssignmentsTable::SetBestPost(std::int32_t Value) { return setIntField(bestPost_, Value); }

std::string AssignmentsTable::GetProdId()
{
    return table_.usable() ? prodId_->str() : std::string();
}

std::string AssignmentsTable::GetDate()
{
    if (!table_.usable())
        return {};
    const std::string date = TrimTrailingBlanks(date_->str());
    // An empty stored date is formatted as DateOfBlank instead.
    return FormatShortDate(date.empty() ? DateOfBlank : date);
}

xbase::Status AssignmentsTable::RecordPostTest(std::int32_t Percentage)
{
    if (xbase::Status current = currentRecord(); !current)
        return current;
    // BestPost changes only on a strictly higher score: with a best of 80, a new 80 leaves it and
    // a new 85 raises it. LastPost always takes the new percentage.
    const bool best = bestPost_->getInt() < Percentage;
    return table_.change({[&] { return lastPost_->assignLong(Percentage); },
                          [&] { return best ? bestPost_->assignLong(Percentage) : xbase::Status(); }});
}

xbase::Result<std::string> AssignmentsTable::GetBookmarks()
{
    if (!table_.usable())
        return table_.unusable();
    const auto stored = exceptions_->memoBytes();
    // A memo read failure passes its status through without decoding.
    if (!stored)
        return stored;
    return DecodeProgressMarks(*stored);
}

xbase::Status AssignmentsTable::SetBookmarks(const std::string& Marks)
{
    if (xbase::Status current = currentRecord(); !current)
        return current;
    const auto stored = EncodeProgressMarks(Marks);
    // Encoding runs before any change, so a failed encode leaves the record untouched.
    if (!stored)
        return stored.status();
    return table_.change({[&] { return exceptions_->memoAssignN(stored->data(), stored->size()); }});
}

void AssignmentsTable::ListAssignmentsByTypes(std::int32_t UserID, std::int32_t ProdType)
{
    // The start and end callbacks run even when the table is unusable, which gives the listener an
    // empty list.
    if (OnAssignmentListStart)
        OnAssignmentListStart();
    walkUser(UserID, [&] {
        // OnAssignment gets the ID as decimal text and the product ID with trailing blanks
        // trimmed.
        if (prodType_->getInt() == ProdType && OnAssignment)
            OnAssignment(std::to_string(id_->getInt()), TrimTrailingBlanks(prodId_->str()));
        return true;
    });
    if (OnAssignmentListEnd)
        OnAssignmentListEnd();
}

void AssignmentsTable::ListAssignmentsByProduct(const std::string& ProdID)
{
    if (OnProductListStart)
        OnProductListStart();
    if (table_.usable()) {
        // Matching trims blanks on both ends, while the seek uses ProdID as given.
        const std::string wanted = TrimBlanks(ProdID);
        table_.data().tagSelect(prodIdTag_);
        // Any seek result other than r4eof counts as success, so the walk starts wherever the seek
        // landed and the condition decides which records are reported.
        table_.walk(prodIdTag_, table_.data().seek(ProdID) == xbase::r4eof ? xbase::r4eof : xbase::r4success,
                    [&] { return TrimBlanks(prodId_->str()) == wanted; }, [&] {
                        if (OnProductAssignment)
                            OnProductAssignment(id_->getInt());
                    });
    }
    if (OnProductListEnd)
        OnProductListEnd();
    // Deselects the PRODID tag after the walk, but only when the table is usable, because the
    // constructor binds no tags otherwise.
    if (table_.usable())
        table_.data().tagSelect(nullptr);
}

xbase::Status AssignmentsTable::DeleteAssignment(std::int32_t UserID, const std::string& ProdID)
{
    if (!GoToAssignment(UserID, ProdID))
        return xbase::Status(xbase::r4eof, "user " + std::to_string(UserID) + " has no assignment of " + ProdID);
    // Both the delete and the unlock are called regardless of each other's result; FirstFailure
    // combines their statuses into the one returned.
    xbase::FirstFailure failure;
    failure += table_.data().deleteRecord();
    failure += table_.data().unlock();
    return failure.status();
}

}  // namespace corvala
