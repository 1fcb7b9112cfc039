/*
 * Implements TUser on the Users table through a StoreTable. The constructor binds field and tag
 * pointers once. Each method then seeks a record by ID or by user name, which makes that record
 * current, before reading or writing its fields. Every method checks that the table is usable,
 * directly or through seekId and findId, before touching a pointer, because the pointers stay null
 * otherwise. AddUser and UpdateUser check every text through personalData before writing, then
 * finish with data().unlock() and return its failure. writePersonalData discards the pending
 * change when an assignment fails.
 */
#include "users_table.h"

#include "utilities.h"

namespace corvala {

namespace {

// The contact texts of a user, in the order of their fields.
constexpr std::array<const char*, 9> ContactFields{"EMAIL", "PHONE",    "FAX",    "ADLINE1", "ADLINE2",
                                                   "CITY",  "STATE",    "POSTALCD", "COUNTRY"};
// This array runs parallel to ContactFields: index i names the field and the member that hold the
// same contact text. The constructor, personalData and GetUser all rely on this, so reordering one
// array without the other mixes up contact data.
constexpr std::array<std::string UserInfoStruct::*, 9> ContactMembers{
    &UserInfoStruct::EMAIL, &UserInfoStruct::PHONE, &UserInfoStruct::FAX,      &UserInfoStruct::ADLINE1,
    &UserInfoStruct::ADLINE2, &UserInfoStruct::CITY, &UserInfoStruct::STATE, &UserInfoStruct::POSTALCD,
    &UserInfoStruct::COUNTRY};

}  // namespace

UsersTable::UsersTable(EngineContext& context, const std::string& databaseDir) : table_(context, databaseDir, UsersSchema())
{
    // When the table is unusable every pointer keeps its null default.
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

bool UsersTable::seekId(std::int32_t UserID)
{
    // A successful seek leaves the user current, so callers read that user's fields right after.
    return table_.usable() && table_.seekNumber(*idTag_, UserID);
}

xbase::Status UsersTable::findId(std::int32_t UserID)
{
    if (!table_.usable())
        return table_.unusable();
    // Any result other than r4success, such as r4eof, becomes the failure's code, so callers can
    // tell why the user was not found.
    if (const int result = table_.seekNumberResult(*idTag_, UserID); result != xbase::r4success)
        return xbase::Status(result, "there is no user with ID " + std::to_string(UserID));
    return xbase::Status();
}

bool UsersTable::Empty()
{
    if (!table_.usable())
        return true;
    // Selecting the ID tag first makes the answer depend on that tag alone. Because the tag hides
    // deleted records, a table holding only deleted users counts as empty.
    table_.data().tagSelect(idTag_);
    return table_.data().top() != xbase::r4success;
}

std::int32_t UsersTable::Authenticate(const std::string& UserName, const std::string& Password)
{
    // The seek by name makes that user current, so password_ and id_ below read that user's
    // record.
    if (!table_.usable() || !table_.seekText(*userNameTag_, UserName))
        return -1;
    // A password that cannot be read matches nothing.
    const auto stored = password_->memoStr();
    // The stored memo text is compared as it is, without trimming or case folding.
    if (!stored || *stored != Password)
        return -1;
    return id_->getInt();
}

std::vector<std::pair<xbase::Field4*, std::string>> UsersTable::personalData(const UserInfoStruct& Info) const
{
    // EMPID goes in as its decimal text, 42 as "42", so it is checked and assigned like the other
    // texts. ID, DATE and STATUS are left out: AddUser sets them itself and UpdateUser keeps them.
    std::vector<std::pair<xbase::Field4*, std::string>> data{
        {userName_, Info.USERNAME}, {firstName_, Info.FIRSTNAME}, {lastName_, Info.LASTNAME},
        {password_, Info.PASSWORD}, {ssn_, Info.SSN},           {rights_, Info.RIGHTS},
        {empId_, std::to_string(Info.EMPID)}, {company_, Info.COMPANY}};
    for (std::size_t i = 0; i < contact_.size(); ++i)
        data.emplace_back(contact_[i], Info.*ContactMembers[i]);
    return data;
}

xbase::Status UsersTable::CheckUser(const UserInfoStruct& Info)
{
    if (!table_.usable())
        return table_.unusable();
    xbase::FirstFailure failure;
    // Every field is checked; none is skipped after an earlier one fails.
    for (const auto& [field, text] : personalData(Info))
        failure += field->check(text);
    return failure.status();
}

xbase::Status UsersTable::writePersonalData(const UserInfoStruct& Info)
{
    xbase::FirstFailure failure;
    for (const auto& [field, text] : personalData(Info))
        failure += field->assign(text);
    // Discarding here keeps a half-assigned record from being stored by a later unlock.
    if (!failure.status().ok())
        table_.data().discard();
    return failure.status();
}

xbase::Result<std::int32_t> UsersTable::AddUser(UserInfoStruct& Info)
{
    if (!table_.usable())
        return table_.unusable();
    // Both the name check and CheckUser run before appendBlank, so a taken name or a text that
    // does not fit leaves no blank record behind.
    if (UserExists(Info.USERNAME))
        return xbase::Status(xbase::e4duplicate, "the user name " + Info.USERNAME + " exists already");
    if (xbase::Status fits = CheckUser(Info); !fits)
        return fits;
    // The ID is taken before the blank record is appended. With users 1, 2 and 5 the new user gets
    // 6.
    const std::int32_t id = GetNextId();
    xbase::Data4& data = table_.data();
    if (xbase::Status appended = data.appendBlank(); !appended)
        return appended;
    // All four assignments run even after one fails. Any failure discards the appended record and
    // leaves Info.ID unchanged.
    xbase::FirstFailure failure;
    failure += id_->assignLong(id);
    failure += writePersonalData(Info);
    failure += date_->assign(xbase::date4today());
    failure += status_->assignLong(StatusSignedOut);
    if (!failure.status().ok()) {
        data.discard();
        return failure.status();
    }
    if (xbase::Status stored = data.unlock(); !stored)
        return stored;
    // Info.ID is set only after unlock succeeds, so the caller never holds the ID of a user whose
    // store failed.
    Info.ID = id;
    return id;
}

xbase::Status UsersTable::UpdateUser(const UserInfoStruct& Info)
{
    // findId makes the user current, so the writes below land on that user's record.
    if (xbase::Status found = findId(Info.ID); !found)
        return found;
    if (xbase::Status fits = CheckUser(Info); !fits)
        return fits;
    if (xbase::Status written = writePersonalData(Info); !written)
        return written;
    return table_.data().unlock();
}

xbase::Status UsersTable::GetUser(UserInfoStruct& Info)
{
    if (xbase::Status found = findId(Info.ID); !found)
        return found;
    xbase::FirstFailure failure;
    // A memo that cannot be read adds its status to failure and yields an empty string, so the
    // rest of Info is still filled.
    const auto memo = [&](xbase::Field4* field) {
        auto text = field->memoStr();
        failure += text.status();
        return text.valueOr({});
    };
    Info.ID = id_->getInt();
    Info.USERNAME = TrimTrailingBlanks(userName_->str());
    Info.FIRSTNAME = TrimTrailingBlanks(memo(firstName_));
    Info.LASTNAME = TrimTrailingBlanks(memo(lastName_));
    // Names, SSN and COMPANY lose trailing blanks. PASSWORD, the contact texts and RIGHTS stay as
    // stored, so a password read here equals the text Authenticate compares.
    Info.PASSWORD = memo(password_);
    Info.SSN = TrimTrailingBlanks(ssn_->str());
    for (std::size_t i = 0; i < contact_.size(); ++i)
        Info.*ContactMembers[i] = memo(contact_[i]);
    Info.RIGHTS = memo(rights_);
    Info.EMPID = empId_->getInt();
    // A blank or malformed date field yields ZeroDate.
    Info.DATE = DbfDateToDate(TrimTrailingBlanks(date_->str()));
    Info.COMPANY = TrimTrailingBlanks(company_->str());
    Info.STATUS = status_->getInt();
    return failure.status();
}

std::int32_t UsersTable::GetNextId()
{
    // Without a usable table the first ID, 1, is given, as for an empty table.
    if (!table_.usable())
        return 1;
    return static_cast<std::int32_t>(table_.nextId(*idTag_, *id_));
}

int UsersTable::UserNameWidth() const
{
    // The opened field's width comes first. Without an open table the schema's USERNAME length,
    // 20, is given.
    if (userName_)
        return userName_->len();
    for (const xbase::Field4Info& field : UsersSchema().fields)
        if (field.name == "USERNAME")
            return field.length;
    return 0;
}

bool UsersTable::UserExists(const std::string& UserName)
{
    return table_.usable() && table_.seekText(*userNameTag_, UserName);
}

bool UsersTable::UserExistsByID(std::int32_t UserID)
{
    return seekId(UserID);
}

std::int32_t UsersTable::UserbyName(const std::string& UserName)
{
    // UserExists leaves the found user current, so id_ reads that user's ID.
    return UserExists(UserName) ? id_->getInt() : -1;
}

xbase::Status UsersTable::SetStatus(std::int32_t UserID, std::int32_t Status, std::int32_t SessionID)
{
    if (xbase::Status found = findId(UserID); !found)
        return found;
    // findId made the user current, so change writes STATUS and CURSESID on that record.
    return table_.change({[&] { return status_->assignLong(Status); }, [&] { return cursesId_->assignLong(SessionID); }});
}

xbase::Status UsersTable::SetLastIp(std::int32_t UserID, const std::string& Address)
{
    if (xbase::Status found = findId(UserID); !found)
        return found;
    return table_.change({[&] { return lastIp_->assign(Address); }});
}

void UsersTable::GetLastIp(std::int32_t UserID, std::string& Address)
{
    if (seekId(UserID))
        Address = lastIp_->str();
}

void UsersTable::listUsers(int Order, const std::function<bool()>& include)
{
    if (!table_.usable())
        return;
    // Any Order other than ListUsersById lists by user name, so 0 and 7 both give name order.
    xbase::Tag4* order = Order == ListUsersById ? idTag_ : userNameTag_;
    table_.data().tagSelect(order);
    // The walk starts at the top of the selected order. include is called only when OnListUser is
    // set, so without a listener the filter reads no memo.
    table_.walk(order, table_.data().top(), [] { return true; }, [&] {
        if (OnListUser && include())
            OnListUser(id_->getInt());
    });
}

void UsersTable::ListUsers(int Order)
{
    listUsers(Order, [] { return true; });
}

void UsersTable::ListUsersFiltered(int Order, char Letter)
{
    // A last name that cannot be read counts as empty and so never matches.
    listUsers(Order, [&] { return LastNameBeginsWith(lastName_->memoStr().valueOr({}), Letter); });
}

xbase::Status UsersTable::DeleteUser(std::int32_t UserID)
{
    if (xbase::Status found = findId(UserID); !found)
        return found;
    // findId left the user current, so deleteCurrent removes exactly that user.
    return table_.deleteCurrent();
}

}  // namespace corvala
