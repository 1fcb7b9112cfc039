#include "t_assignment.h"

#include "utilities.h"

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

namespace corvala {

namespace {

constexpr std::size_t MaximumMarks = 255;
constexpr const char* DateOfBlank = "19900101";

}  // namespace

std::string FormatShortDate(const std::string& yyyymmdd)
{
    const auto date = DbfDateToDate(yyyymmdd);
    std::tm time{};
    time.tm_year = static_cast<int>(date.year()) - 1900;
    time.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    time.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    std::ostringstream out;
    try {
        out.imbue(std::locale(""));
    } catch (const std::runtime_error&) {
        // An unknown locale in the environment: the classic format stands in.
    }
    out << std::put_time(&time, "%x");
    return out.str();
}

TAssignment::TAssignment(EngineContext& context, const std::string& databaseDir)
    : table_(context, databaseDir, AssignSchema())
{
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
    if (!table_.created()) {
        table_.data().tagSelect(idTag_);
        table_.data().bottom();
    }
}

void TAssignment::walkUser(std::int32_t UserID, const std::function<bool()>& visit)
{
    if (!table_.usable())
        return;
    bool more = true;
    table_.walk(userIdTag_, table_.seekNumberResult(*userIdTag_, UserID),
                [&] { return more && userId_->getInt() == UserID; }, [&] { more = visit(); });
}

bool TAssignment::GoToAssignment(std::int32_t UserID, const std::string& ProdID)
{
    const std::string wanted = TrimTrailingBlanks(ProdID);
    std::uint32_t found = 0;
    walkUser(UserID, [&] {
        if (TrimTrailingBlanks(prodId_->str()) != wanted)
            return true;
        found = table_.data().recNo();
        return false;
    });
    if (found == 0)
        return false;
    table_.data().go(found);
    return true;
}

bool TAssignment::GoToRecord(std::int32_t AssignmentID)
{
    return table_.usable() && table_.seekNumber(*idTag_, AssignmentID);
}

bool TAssignment::Exists(std::int32_t UserID)
{
    return table_.usable() && table_.seekNumber(*userIdTag_, UserID);
}

std::int32_t TAssignment::AddAssignment(std::int32_t UserID, std::int32_t ProdType, std::int32_t LastActive,
                                        const std::string& ProdID)
{
    if (!table_.usable())
        return -1;
    const std::int32_t id = GetNextId();
    xbase::Data4& data = table_.data();
    if (data.appendBlank() != xbase::r4success)
        return -1;
    id_->assignLong(id);
    userId_->assignLong(UserID);
    prodType_->assignLong(ProdType);
    lastActive_->assignLong(LastActive);
    prodId_->assign(ProdID);
    lastPost_->assignLong(-1);
    bestPost_->assignLong(-1);
    date_->assign(xbase::date4today());
    return data.unlock() == xbase::r4success ? id : -1;
}

std::int32_t TAssignment::GetNextId()
{
    return table_.usable() ? static_cast<std::int32_t>(table_.nextId(*idTag_, *id_)) : 1;
}

std::int32_t TAssignment::intField(xbase::Field4* field)
{
    return table_.usable() ? field->getInt() : 0;
}

void TAssignment::setIntField(xbase::Field4* field, std::int32_t value)
{
    if (!table_.usable() || table_.data().eof() || table_.data().recNo() == 0)
        return;
    field->assignLong(value);
    table_.data().unlock();
}

std::int32_t TAssignment::GetAssignmentId() { return intField(id_); }
std::int32_t TAssignment::GetUserId() { return intField(userId_); }
std::int32_t TAssignment::GetProdType() { return intField(prodType_); }
std::int32_t TAssignment::GetLastActive() { return intField(lastActive_); }
std::int32_t TAssignment::GetLastPost() { return intField(lastPost_); }
std::int32_t TAssignment::GetBestPost() { return intField(bestPost_); }
void TAssignment::SetLastActive(std::int32_t Value) { setIntField(lastActive_, Value); }
void TAssignment::SetLastPost(std::int32_t Value) { setIntField(lastPost_, Value); }
void TAssignment::SetBestPost(std::int32_t Value) { setIntField(bestPost_, Value); }

std::string TAssignment::GetProdId()
{
    return table_.usable() ? prodId_->str() : std::string();
}

std::string TAssignment::GetDate()
{
    if (!table_.usable())
        return {};
    const std::string date = TrimTrailingBlanks(date_->str());
    return FormatShortDate(date.empty() ? DateOfBlank : date);
}

std::string TAssignment::GetBookmarks()
{
    if (!table_.usable())
        return {};
    const std::string stored = exceptions_->memoStr();
    if (stored.empty())
        return {};
    const auto length = static_cast<unsigned char>(stored.front());
    return stored.substr(1, length);
}

void TAssignment::SetBookmarks(const std::string& Marks)
{
    if (!table_.usable() || table_.data().eof() || table_.data().recNo() == 0)
        return;
    // One length byte holds the count, so a course has at most 255 marks.
    const std::string marks = Marks.substr(0, MaximumMarks);
    const std::string stored = static_cast<char>(marks.size()) + marks;
    exceptions_->memoAssignN(stored.data(), stored.size());
    table_.data().unlock();
}

void TAssignment::ListAssignmentsByTypes(std::int32_t UserID, std::int32_t ProdType)
{
    if (OnAssignmentListStart)
        OnAssignmentListStart();
    walkUser(UserID, [&] {
        if (prodType_->getInt() == ProdType && OnAssignment)
            OnAssignment(std::to_string(id_->getInt()), TrimTrailingBlanks(prodId_->str()));
        return true;
    });
    if (OnAssignmentListEnd)
        OnAssignmentListEnd();
}

void TAssignment::ListAssignmentsByProduct(const std::string& ProdID)
{
    if (OnProductListStart)
        OnProductListStart();
    if (table_.usable()) {
        const std::string wanted = TrimBlanks(ProdID);
        table_.data().tagSelect(prodIdTag_);
        table_.walk(prodIdTag_, table_.data().seek(ProdID) == xbase::r4eof ? xbase::r4eof : xbase::r4success,
                    [&] { return TrimBlanks(prodId_->str()) == wanted; }, [&] {
                        if (OnProductAssignment)
                            OnProductAssignment(id_->getInt());
                    });
    }
    if (OnProductListEnd)
        OnProductListEnd();
    if (table_.usable())
        table_.data().tagSelect(nullptr);
}

void TAssignment::DeleteAssignment(std::int32_t UserID, const std::string& ProdID)
{
    if (!GoToAssignment(UserID, ProdID))
        return;
    table_.data().deleteRecord();
    table_.data().unlock();
}

}  // namespace corvala
