/*
 * Serves user accounts from the server's corvala.users table, running one parameterized query per
 * call and keeping nothing between calls. Names are stored without trailing blanks, and every
 * lookup by name trims the same way, so "ann  " and "ann" are one user. Writes first check each
 * value against the widths of the users schema. AddUser stores a fresh change key with the row, so
 * that an insert repeated after a lost connection can be told from a name that someone else holds.
 * Updates and the delete share updateUser, which reports a missing ID as r4eof; the list methods
 * report IDs through OnListUser.
 */
#include "pg_users.h"

#include "field_fit.h"
#include "pg_text.h"
#include "store/table_schemas.h"
#include "store/utilities.h"
#include "xbase/xbase.h"

namespace corvala {

namespace {

// The stored name of a user name: xBase keys ignore trailing blanks, and so does the server's.
std::string NameKey(const std::string& UserName)
{
    return TrimTrailingBlanks(UserName);
}

// GetUser reads these columns by position, so their order matters; the added date comes back as
// YYYYMMDD text.
constexpr const char* UserColumns =
    "id, username, firstname, lastname, password, ssn, email, phone, fax, adline1, adline2, city, state, postalcd, "
    "country, rights, empid, to_char(added, 'YYYYMMDD'), company, status";

// The width GetLastIp pads to, enough for a dotted IPv4 address such as 255.255.255.255.
constexpr std::size_t LastIpWidth = 15;

}  // namespace

bool PgUsers::Empty()
{
    const auto rows = database_->run("SELECT 1 FROM corvala.users LIMIT 1");
    // A failed query counts as an empty table.
    return !rows || rows->empty();
}

std::optional<std::int32_t> PgUsers::idOf(const std::string& UserName)
{
    // The result tells a failed query (nothing) apart from an unknown name (0).
    const auto rows = database_->run("SELECT id FROM corvala.users WHERE username = $1", {NameKey(UserName)});
    if (!rows)
        return std::nullopt;
    return rows->empty() ? 0 : static_cast<std::int32_t>(rows->integer(0, 0));
}

std::int32_t PgUsers::Authenticate(const std::string& UserName, const std::string& Password)
{
    const auto rows =
        database_->run("SELECT id, password FROM corvala.users WHERE username = $1", {NameKey(UserName)});
    // The password is compared byte for byte as stored; an unknown name, a wrong password and a
    // failed query all give -1.
    if (!rows || rows->empty() || rows->bytes(0, 1) != Password)
        return -1;
    return static_cast<std::int32_t>(rows->integer(0, 0));
}

xbase::Status PgUsers::CheckUser(const UserInfoStruct& Info)
{
    // EMPID is a number; it is turned into text so that its digits are checked against the field
    // width.
    const std::string empId = std::to_string(Info.EMPID);
    return CheckAllFit(UsersSchema(), {{"USERNAME", Info.USERNAME}, {"FIRSTNAME", Info.FIRSTNAME},
                                       {"LASTNAME", Info.LASTNAME}, {"PASSWORD", Info.PASSWORD},
                                       {"SSN", Info.SSN}, {"RIGHTS", Info.RIGHTS}, {"EMPID", empId},
                                       {"COMPANY", Info.COMPANY}, {"EMAIL", Info.EMAIL}, {"PHONE", Info.PHONE},
                                       {"FAX", Info.FAX}, {"ADLINE1", Info.ADLINE1}, {"ADLINE2", Info.ADLINE2},
                                       {"CITY", Info.CITY}, {"STATE", Info.STATE}, {"POSTALCD", Info.POSTALCD},
                                       {"COUNTRY", Info.COUNTRY}});
}

xbase::Result<std::int32_t> PgUsers::AddUser(UserInfoStruct& Info)
{
    if (xbase::Status fits = CheckUser(Info); !fits)
        return fits;
    // The key is stored with the new row; finding it again is how this call recognises its own
    // earlier insert.
    const std::string key = PgDatabase::ChangeKey();
    const std::string name = NameKey(Info.USERNAME);
    // ON CONFLICT DO NOTHING makes a taken name return no row rather than an error; status starts
    // at 0.
    const auto added = database_->run(
        "INSERT INTO corvala.users (username, firstname, lastname, password, ssn, email, phone, fax, adline1, "
        "adline2, city, state, postalcd, country, rights, empid, company, added, status, change_key) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, 0, $19) "
        "ON CONFLICT DO NOTHING RETURNING id",
        {name, Info.FIRSTNAME, Info.LASTNAME, PgParam::bytes(Info.PASSWORD), Info.SSN, Info.EMAIL, Info.PHONE, Info.FAX,
         Info.ADLINE1, Info.ADLINE2, Info.CITY, Info.STATE, Info.POSTALCD, Info.COUNTRY, Info.RIGHTS, Info.EMPID,
         Info.COMPANY, ServerDate(xbase::date4today()), key});
    if (!added)
        return added.status();
    std::int32_t id = 0;
    if (!added->empty()) {
        id = static_cast<std::int32_t>(added->integer(0, 0));
    } else {
        // Nothing was inserted: the name is taken, by someone else or by this very insert sent
        // before a lost connection.
        const auto holder =
            database_->run("SELECT id, change_key FROM corvala.users WHERE username = $1", {name});
        if (!holder)
            return holder.status();
        // No holder at all, where the conflicting row vanished meanwhile, is reported as a
        // duplicate too.
        if (holder->empty() || holder->text(0, 1) != key)
            return xbase::Status(xbase::e4duplicate, "the user name " + Info.USERNAME + " exists already");
        id = static_cast<std::int32_t>(holder->integer(0, 0));
    }
    // Info.ID is set only when the user was added or recognised.
    Info.ID = id;
    return id;
}

xbase::Status PgUsers::updateUser(std::int32_t UserID, std::string_view sql, std::initializer_list<PgParam> params)
{
    const auto updated = database_->run(sql, params);
    if (!updated)
        return updated.status();
    // RETURNING id yields no row when the WHERE matched nothing, which is how a missing user
    // shows.
    if (updated->empty())
        return xbase::Status(xbase::r4eof, "there is no user with ID " + std::to_string(UserID));
    return {};
}

xbase::Status PgUsers::UpdateUser(const UserInfoStruct& Info)
{
    if (xbase::Status fits = CheckUser(Info); !fits)
        return fits;
    // The name is trimmed as in AddUser; status, lastip and the added date are not touched here.
    return updateUser(Info.ID,
                      "UPDATE corvala.users SET username = $2, firstname = $3, lastname = $4, password = $5, "
                      "ssn = $6, email = $7, phone = $8, fax = $9, adline1 = $10, adline2 = $11, city = $12, "
                      "state = $13, postalcd = $14, country = $15, rights = $16, empid = $17, company = $18 "
                      "WHERE id = $1 RETURNING id",
                      {Info.ID, NameKey(Info.USERNAME), Info.FIRSTNAME, Info.LASTNAME, PgParam::bytes(Info.PASSWORD), Info.SSN,
                       Info.EMAIL, Info.PHONE, Info.FAX, Info.ADLINE1, Info.ADLINE2, Info.CITY, Info.STATE,
                       Info.POSTALCD, Info.COUNTRY, Info.RIGHTS, Info.EMPID, Info.COMPANY});
}

xbase::Status PgUsers::GetUser(UserInfoStruct& Info)
{
    const auto rows = database_->run(std::string("SELECT ") + UserColumns + " FROM corvala.users WHERE id = $1",
                                     {Info.ID});
    if (!rows)
        return rows.status();
    if (rows->empty())
        return xbase::Status(xbase::r4eof, "there is no user with ID " + std::to_string(Info.ID));
    const auto text = [&](int column) { return rows->text(0, column); };
    Info.ID = static_cast<std::int32_t>(rows->integer(0, 0));
    Info.USERNAME = text(1);
    // Names, SSN and company are trimmed of trailing blanks as read; the other texts are passed on
    // as the server returns them.
    Info.FIRSTNAME = TrimTrailingBlanks(text(2));
    Info.LASTNAME = TrimTrailingBlanks(text(3));
    // The password is read as bytes, the same way Authenticate compares it.
    Info.PASSWORD = rows->bytes(0, 4);
    Info.SSN = TrimTrailingBlanks(text(5));
    Info.EMAIL = text(6);
    Info.PHONE = text(7);
    Info.FAX = text(8);
    Info.ADLINE1 = text(9);
    Info.ADLINE2 = text(10);
    Info.CITY = text(11);
    Info.STATE = text(12);
    Info.POSTALCD = text(13);
    Info.COUNTRY = text(14);
    Info.RIGHTS = text(15);
    Info.EMPID = static_cast<std::int32_t>(rows->integer(0, 16));
    // The date arrives as YYYYMMDD text because of the to_char in UserColumns.
    Info.DATE = DbfDateToDate(text(17));
    Info.COMPANY = TrimTrailingBlanks(text(18));
    Info.STATUS = static_cast<std::int32_t>(rows->integer(0, 19));
    return {};
}

std::int32_t PgUsers::GetNextId()
{
    // One past the highest stored ID, and 1 on an empty table or a failed query.
    const auto rows = database_->run("SELECT COALESCE(MAX(id), 0) + 1 FROM corvala.users");
    return rows ? static_cast<std::int32_t>(rows->integer(0, 0)) : 1;
}

int PgUsers::UserNameWidth() const
{
    // The width comes from the schema's USERNAME field, and is 0 if the schema has no such field.
    for (const xbase::Field4Info& field : UsersSchema().fields)
        if (field.name == "USERNAME")
            return field.length;
    return 0;
}

bool PgUsers::UserExists(const std::string& UserName)
{
    // A failed lookup counts as no such user.
    return idOf(UserName).value_or(0) > 0;
}

bool PgUsers::UserExistsByID(std::int32_t UserID)
{
    const auto rows = database_->run("SELECT 1 FROM corvala.users WHERE id = $1", {UserID});
    return rows && !rows->empty();
}

std::int32_t PgUsers::UserbyName(const std::string& UserName)
{
    const std::int32_t id = idOf(UserName).value_or(0);
    // An unknown name and a failed query both give -1.
    return id > 0 ? id : -1;
}

xbase::Status PgUsers::SetStatus(std::int32_t UserID, std::int32_t Status, std::int32_t SessionID)
{
    // Status and current session ID are set in one statement.
    return updateUser(UserID, "UPDATE corvala.users SET status = $2, cursesid = $3 WHERE id = $1 RETURNING id",
                      {UserID, Status, SessionID});
}

xbase::Status PgUsers::SetLastIp(std::int32_t UserID, const std::string& Address)
{
    // The address is checked untrimmed against the LASTIP width but stored trimmed; GetLastIp pads
    // it back to 15.
    if (xbase::Status fits = CheckFits(UsersSchema(), "LASTIP", Address); !fits)
        return fits;
    return updateUser(UserID, "UPDATE corvala.users SET lastip = $2 WHERE id = $1 RETURNING id",
                      {UserID, TrimTrailingBlanks(Address)});
}

void PgUsers::GetLastIp(std::int32_t UserID, std::string& Address)
{
    const auto rows = database_->run("SELECT lastip FROM corvala.users WHERE id = $1", {UserID});
    // Address is left as it was when the query fails or the user is missing.
    if (!rows || rows->empty())
        return;
    Address = PaddedTo(rows->text(0, 0), LastIpWidth);
}

void PgUsers::listUsers(int Order, const std::function<bool(const std::string& lastName)>& include)
{
    // Every Order other than ListUsersById sorts by name in the "C" collation, which is byte order
    // whatever the server's locale, with ID breaking ties.
    const auto rows = database_->run(Order == ListUsersById
                                         ? "SELECT id, lastname FROM corvala.users ORDER BY id"
                                         : "SELECT id, lastname FROM corvala.users ORDER BY username COLLATE \"C\", id");
    if (!rows)
        return;
    // With no OnListUser set, nothing is reported.
    for (int row = 0; row < rows->size(); ++row)
        if (OnListUser && include(rows->text(row, 1)))
            OnListUser(static_cast<std::int32_t>(rows->integer(row, 0)));
}

void PgUsers::ListUsers(int Order)
{
    listUsers(Order, [](const std::string&) { return true; });
}

void PgUsers::ListUsersFiltered(int Order, char Letter)
{
    // The letter filters on last name, while the order still follows Order.
    listUsers(Order, [&](const std::string& lastName) { return LastNameBeginsWith(lastName, Letter); });
}

xbase::Status PgUsers::DeleteUser(std::int32_t UserID)
{
    // The delete goes through updateUser, so a missing ID gives r4eof.
    return updateUser(UserID, "DELETE FROM corvala.users WHERE id = $1 RETURNING id", {UserID});
}

}  // namespace corvala
