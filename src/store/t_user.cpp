/*
 * Implements the last-name filter of ListUsersFiltered: surrounding blanks are trimmed, then the
 * first character is compared with Letter, both lowercased.
 */
#include "t_user.h"

#include "utilities.h"

#include <cctype>

namespace corvala {

bool LastNameBeginsWith(const std::string& lastName, char Letter)
{
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const std::string trimmed = TrimBlanks(lastName);
    return !trimmed.empty() && lower(trimmed.front()) == lower(Letter);
}

}  // namespace corvala
