#include "t_user.h"

#include "utilities.h"

#include <cctype>

namespace corvala {

namespace {

// The contact texts of a user, in the order of their fields.
constexpr std::array<const char*, 9> ContactFields{"EMAIL", "PHONE",    "FAX",    "ADLINE1", "ADLINE2",
                                                   "CITY",  "STATE",    "POSTALCD", "COUNTRY"};
constexpr std::array<std::string UserInfoStruct::*, 9> ContactMembers{
    &UserInfoStruct::EMAIL, &UserInfoStruct::PHONE, &UserInfoStruct::FAX,      &UserInfoStruct::ADLINE1,
    &UserInfoStruct::ADLINE2, &UserInfoStruct::CITY, &UserInfoStruct::STATE, &UserInfoStruct::POSTALCD,
    &UserInfoStruct::COUNTRY};

constexpr int OrderById = 3;

}  // namespace

TUser::TUser(EngineContext& context, const std::string& databaseDir) : table_(context, databaseDir, UsersSchema())
{
    if (!table_.usable())
        return;
    id_ = &table_.field("ID");
    userName_ = &table_.field("USERNAME");
    firstName_ = &table_.field("FIRSTNAME");
    lastName_ = &table_.field("LASTNAME");
    password_ = &table_.field("PASSWORD");
    ssn_ = &table_.field("SSN");
    company_ = &table_.field("COMPANY");
    date_ = &table_.field("DATE");
    for (std::size_t i = 0; i < ContactFields.size(); ++i)
        contact_[i] = &table_.field(ContactFields[i]);
    rights_ = &table_.field("RIGHTS");
    empId_ = &table_.field("EMPID");
    status_ = &table_.field("STATUS");
    cursesId_ = &table_.field("CURSESID");
    lastIp_ = &table_.field("LASTIP");
    idTag_ = &table_.tag("ID");
    empIdTag_ = &table_.tag("EMPID");
    userNameTag_ = &table_.tag("USERNAME");
    statusTag_ = &table_.tag("STATUS");
}

bool TUser::seekId(std::int32_t UserID)
{
    return table_.usable() && table_.seekNumber(*idTag_, UserID);
}

bool TUser::Empty()
{
    if (!table_.usable())
        return true;
    table_.data().tagSelect(idTag_);
    return table_.data().top() != xbase::r4success;
}

std::int32_t TUser::Authenticate(const std::string& UserName, const std::string& Password)
{
    if (!table_.usable() || !table_.seekText(*userNameTag_, UserName))
        return -1;
    if (password_->memoStr() != Password)
        return -1;
    return id_->getInt();
}

void TUser::writePersonalData(const UserInfoStruct& Info)
{
    userName_->assign(Info.USERNAME);
    firstName_->memoAssign(Info.FIRSTNAME);
    lastName_->memoAssign(Info.LASTNAME);
    password_->memoAssign(Info.PASSWORD);
    ssn_->assign(Info.SSN);
    for (std::size_t i = 0; i < contact_.size(); ++i)
        contact_[i]->memoAssign(Info.*ContactMembers[i]);
    rights_->memoAssign(Info.RIGHTS);
    empId_->assignLong(Info.EMPID);
    company_->assign(Info.COMPANY);
}

std::int32_t TUser::AddUser(UserInfoStruct& Info)
{
    if (!table_.usable() || UserExists(Info.USERNAME))
        return -1;
    Info.ID = GetNextId();
    xbase::Data4& data = table_.data();
    if (data.appendBlank() != xbase::r4success)
        return -1;
    id_->assignLong(Info.ID);
    writePersonalData(Info);
    date_->assign(xbase::date4today());
    status_->assignLong(StatusSignedOut);
    return data.unlock() == xbase::r4success ? Info.ID : -1;
}

int TUser::UpdateUser(const UserInfoStruct& Info)
{
    if (!table_.usable())
        return xbase::r4eof;
    if (const int result = table_.seekNumberResult(*idTag_, Info.ID); result != xbase::r4success)
        return result;
    writePersonalData(Info);
    return table_.data().unlock();
}

void TUser::GetUser(UserInfoStruct& Info)
{
    if (!seekId(Info.ID))
        return;
    Info.ID = id_->getInt();
    Info.USERNAME = TrimTrailingBlanks(userName_->str());
    Info.FIRSTNAME = TrimTrailingBlanks(firstName_->memoStr());
    Info.LASTNAME = TrimTrailingBlanks(lastName_->memoStr());
    Info.PASSWORD = password_->memoStr();
    Info.SSN = TrimTrailingBlanks(ssn_->str());
    for (std::size_t i = 0; i < contact_.size(); ++i)
        Info.*ContactMembers[i] = contact_[i]->memoStr();
    Info.RIGHTS = rights_->memoStr();
    Info.EMPID = empId_->getInt();
    Info.DATE = DbfDateToDate(TrimTrailingBlanks(date_->str()));
    Info.COMPANY = TrimTrailingBlanks(company_->str());
    Info.STATUS = status_->getInt();
}

std::int32_t TUser::GetNextId()
{
    if (!table_.usable())
        return 1;
    return static_cast<std::int32_t>(table_.nextId(*idTag_, *id_));
}

bool TUser::UserExists(const std::string& UserName)
{
    return table_.usable() && table_.seekText(*userNameTag_, UserName);
}

bool TUser::UserExistsByID(std::int32_t UserID)
{
    return seekId(UserID);
}

std::int32_t TUser::UserbyName(const std::string& UserName)
{
    return UserExists(UserName) ? id_->getInt() : -1;
}

int TUser::SetStatus(std::int32_t UserID, std::int32_t Status, std::int32_t SessionID)
{
    if (!table_.usable())
        return xbase::r4eof;
    if (const int result = table_.seekNumberResult(*idTag_, UserID); result != xbase::r4success)
        return result;
    status_->assignLong(Status);
    cursesId_->assignLong(SessionID);
    return table_.data().unlock();
}

void TUser::SetLastIp(std::int32_t UserID, const std::string& Address)
{
    if (!seekId(UserID))
        return;
    lastIp_->assign(Address);
    table_.data().unlock();
}

void TUser::GetLastIp(std::int32_t UserID, std::string& Address)
{
    if (seekId(UserID))
        Address = lastIp_->str();
}

void TUser::listUsers(int Order, const std::function<bool()>& include)
{
    if (!table_.usable())
        return;
    xbase::Tag4* order = Order == OrderById ? idTag_ : userNameTag_;
    table_.data().tagSelect(order);
    table_.walk(order, table_.data().top(), [] { return true; }, [&] {
        if (OnListUser && include())
            OnListUser(id_->getInt());
    });
}

void TUser::ListUsers(int Order)
{
    listUsers(Order, [] { return true; });
}

void TUser::ListUsersFiltered(int Order, char Letter)
{
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    listUsers(Order, [&] {
        const std::string lastName = TrimBlanks(lastName_->memoStr());
        return !lastName.empty() && lower(lastName.front()) == lower(Letter);
    });
}

void TUser::DeleteUser(std::int32_t UserID)
{
    if (!seekId(UserID))
        return;
    xbase::Data4& data = table_.data();
    data.deleteRecord();
    data.unlock();
    data.top();
}

}  // namespace corvala
