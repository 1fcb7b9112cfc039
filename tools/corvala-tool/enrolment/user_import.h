#pragma once

// Students enrolled from a class list: a CSV file whose header names its columns (user name,
// first and last name, password, and optionally e-mail and company), one user a line. Every line
// is checked before any user is stored, so that a list with a fault in it adds no one.

#include "store/t_user.h"
#include "xbase/status.h"

#include <string>
#include <string_view>
#include <vector>

namespace corvala::tool {

// A user of the list, with the line of the file it begins on.
struct ListedUser {
    int line = 0;
    UserInfoStruct info;
};

// A line of the list that cannot be enrolled, and why.
struct RefusedLine {
    int line = 0;
    std::string reason;
};

// What checking the list came to: every user it names, or the lines refused.
struct CheckedUserList {
    std::vector<ListedUser> users;
    std::vector<RefusedLine> refused;
};

// Checks the list (UTF-8, with or without a byte order mark) as the registration form checks a
// new user: user name, first and last name and password given, a user name the installation and
// the rest of the list do not have, and every text one that its field of the store holds (its
// width, its code page), never shortened. Nothing is written.
CheckedUserList CheckUserList(std::string_view text, TUser& users);

// How writing the checked users went: the names stored, in the list's order, and the failure
// that stopped it before the rest.
struct UserListWriting {
    std::vector<std::string> added;
    xbase::Status failure;
};

// Adds the users as the registration form adds one (EMPID 1, signed out).
UserListWriting AddListedUsers(TUser& users, std::vector<ListedUser>& listed);

}  // namespace corvala::tool
