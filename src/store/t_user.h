#pragma once

#include "engine_context.h"
#include "store_table.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// The Users table: everyone who can sign in, with personal data and current activity.
class TUser {
public:
    // Why the table cannot be used (damaged, or not to be created); success when it can.
    const xbase::Status& failure() const { return table_.failure(); }
    TUser(EngineContext& context, const std::string& databaseDir);

    // True when the table holds no user.
    bool Empty();
    // The user's ID when the name exists and the password equals the stored one exactly; else -1.
    std::int32_t Authenticate(const std::string& UserName, const std::string& Password);
    // Whether every personal text of Info fits its field (width and code page); the failure
    // names the field.
    xbase::Status CheckUser(const UserInfoStruct& Info);
    // Adds the user with the next ID (written into Info) and today's date and gives the ID;
    // e4duplicate when the name is taken, e4value when a text does not fit its field (nothing is
    // stored then), or the write error.
    xbase::Result<std::int32_t> AddUser(UserInfoStruct& Info);
    // Overwrites the user's personal data; a failure with the non-zero seek result as its code
    // when the ID is absent, e4value when a text does not fit (nothing is stored then).
    xbase::Status UpdateUser(const UserInfoStruct& Info);
    // Fills Info from the user with Info.ID; leaves it unchanged when there is none (r4eof) and
    // says so when a memo of the user cannot be read.
    xbase::Status GetUser(UserInfoStruct& Info);
    std::int32_t GetNextId();
    // The most characters a user name can have: the width of its field.
    int UserNameWidth() const;
    bool UserExists(const std::string& UserName);
    bool UserExistsByID(std::int32_t UserID);
    // The user's ID, or -1.
    std::int32_t UserbyName(const std::string& UserName);
    // Sets STATUS and CURSESID; a failure with the non-zero seek result as its code when the
    // user is absent.
    xbase::Status SetStatus(std::int32_t UserID, std::int32_t Status, std::int32_t SessionID);
    xbase::Status SetLastIp(std::int32_t UserID, const std::string& Address);
    // The stored address with its trailing blanks; Address stays as it was for an absent user.
    void GetLastIp(std::int32_t UserID, std::string& Address);
    // OnListUser for every user: Order 3 in ID order, any other in user-name order.
    void ListUsers(int Order);
    // As ListUsers, for the users whose last name begins with Letter, in any letter case.
    void ListUsersFiltered(int Order, char Letter);
    xbase::Status DeleteUser(std::int32_t UserID);

    std::function<void(std::int32_t UserID)> OnListUser;

private:
    bool seekId(std::int32_t UserID);
    // The user with the ID made current; the failure carries the seek result otherwise.
    xbase::Status findId(std::int32_t UserID);
    // Each field of the user's personal data with the text Info gives it (memo fields included).
    std::vector<std::pair<xbase::Field4*, std::string>> personalData(const UserInfoStruct& Info) const;
    xbase::Status writePersonalData(const UserInfoStruct& Info);
    void listUsers(int Order, const std::function<bool()>& include);

    StoreTable table_;
    xbase::Field4* id_ = nullptr;
    xbase::Field4* userName_ = nullptr;
    xbase::Field4* firstName_ = nullptr;
    xbase::Field4* lastName_ = nullptr;
    xbase::Field4* password_ = nullptr;
    xbase::Field4* ssn_ = nullptr;
    xbase::Field4* company_ = nullptr;
    xbase::Field4* date_ = nullptr;
    std::array<xbase::Field4*, 9> contact_{};  // EMAIL to COUNTRY
    xbase::Field4* rights_ = nullptr;
    xbase::Field4* empId_ = nullptr;
    xbase::Field4* status_ = nullptr;
    xbase::Field4* cursesId_ = nullptr;
    xbase::Field4* lastIp_ = nullptr;
    xbase::Tag4* idTag_ = nullptr;
    xbase::Tag4* empIdTag_ = nullptr;
    xbase::Tag4* userNameTag_ = nullptr;
    xbase::Tag4* statusTag_ = nullptr;
};

}  // namespace corvala
