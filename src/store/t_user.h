#pragma once

#include "xbase/status.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace corvala {

// One user as sign-in, registration and administration pass it to and from the Users table.
struct UserInfoStruct {
    std::int32_t ID = 0;
    std::string USERNAME;
    std::string FIRSTNAME;
    std::string LASTNAME;
    std::string PASSWORD;
    std::string SSN;
    std::string EMAIL;
    std::string PHONE;
    std::string FAX;
    std::string ADLINE1;
    std::string ADLINE2;
    std::string CITY;
    std::string STATE;
    std::string POSTALCD;
    std::string COUNTRY;
    std::string RIGHTS;
    std::int32_t EMPID = 0;
    std::chrono::year_month_day DATE{};
    std::string COMPANY;
    std::int32_t STATUS = 0;
    // Carried along for the screens; the Users table neither reads nor writes them.
    std::string Spare1;
    std::string Spare2;
    std::string Spare3;
};

// Activities a user's STATUS records.
enum UserStatus : std::int32_t { StatusSignedOut = 0, StatusSignedIn = 1, StatusInMovies = 2, StatusInTest = 3 };

// The users of an installation: everyone who can sign in, with personal data and current
// activity. Kept in the Users table of the data folder (UsersTable) or, for many seats at once,
// on a database server.
class TUser {
public:
    virtual ~TUser() = default;

    // Why the store cannot be used (damaged, unreachable, or not to be created); success when it can.
    virtual const xbase::Status& failure() const = 0;

    // True when there is no user.
    virtual bool Empty() = 0;
    // The user's ID when the name exists and the password equals the stored one exactly; else -1.
    virtual std::int32_t Authenticate(const std::string& UserName, const std::string& Password) = 0;
    // Whether every personal text of Info can be stored (width and code page of its field); the
    // failure names the field.
    virtual xbase::Status CheckUser(const UserInfoStruct& Info) = 0;
    // Adds the user with a new ID (written into Info) and today's date and gives the ID;
    // e4duplicate when the name is taken, e4value when a text does not fit its field (nothing is
    // stored then), or the write error.
    virtual xbase::Result<std::int32_t> AddUser(UserInfoStruct& Info) = 0;
    // Overwrites the user's personal data; a failure with a non-zero code when the ID is absent,
    // e4value when a text does not fit (nothing is stored then).
    virtual xbase::Status UpdateUser(const UserInfoStruct& Info) = 0;
    // Fills Info from the user with Info.ID; leaves it unchanged when there is none (r4eof) and
    // says so when the user cannot be read.
    virtual xbase::Status GetUser(UserInfoStruct& Info) = 0;
    // One more than the highest user ID; 1 when there is none.
    virtual std::int32_t GetNextId() = 0;
    // The most characters a user name can have: the width of its field.
    virtual int UserNameWidth() const = 0;
    virtual bool UserExists(const std::string& UserName) = 0;
    virtual bool UserExistsByID(std::int32_t UserID) = 0;
    // The user's ID, or -1.
    virtual std::int32_t UserbyName(const std::string& UserName) = 0;
    // Sets STATUS and CURSESID; a failure with a non-zero code when the user is absent.
    virtual xbase::Status SetStatus(std::int32_t UserID, std::int32_t Status, std::int32_t SessionID) = 0;
    virtual xbase::Status SetLastIp(std::int32_t UserID, const std::string& Address) = 0;
    // The stored address padded with blanks to the width of its field; Address stays as it was
    // for an absent user.
    virtual void GetLastIp(std::int32_t UserID, std::string& Address) = 0;
    // OnListUser for every user: Order 3 in ID order, any other in user-name order.
    virtual void ListUsers(int Order) = 0;
    // As ListUsers, for the users whose last name begins with Letter, in any letter case.
    virtual void ListUsersFiltered(int Order, char Letter) = 0;
    virtual xbase::Status DeleteUser(std::int32_t UserID) = 0;

    std::function<void(std::int32_t UserID)> OnListUser;
};

// The order ListUsers gives for this value; every other value orders by user name.
inline constexpr int ListUsersById = 3;

// Whether the last name, its surrounding blanks aside, begins with the letter in any letter
// case: the filter of ListUsersFiltered. An empty last name never matches.
bool LastNameBeginsWith(const std::string& lastName, char Letter);

}  // namespace corvala
