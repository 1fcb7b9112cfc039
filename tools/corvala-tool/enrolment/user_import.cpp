/*
 * Checks a CSV list of users against the store and adds the users it accepts. CheckUserList drops
 * a UTF-8 byte order mark, reads the records and maps the header's known columns to their
 * positions. It then checks each later record for its shape, UTF-8 text, required fields, control
 * characters, existing names, the store's rules and repeats within the list, sorting records into
 * users to add and refusals with their line. AddListedUsers adds the accepted users in order until
 * one fails.
 */
#include "user_import.h"

#include "csv_records.h"

#include "store/utilities.h"
#include "xbase/code_page.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace corvala::tool {

namespace {

// A column of the list: the name its header gives it (letter case, blanks, "-" and "_" aside),
// what it is called in a refusal, the store's field and the user's text it fills.
struct ListColumn {
    std::string_view name;
    std::string_view label;
    std::string_view field;
    // Member of the user that user() fills and UserProblems reads through this pointer.
    std::string UserInfoStruct::*text;
    bool required;
};

// User name, first name, last name and password are required, e-mail and company optional; a
// column's index here is its key in ListLayout.
constexpr std::array<ListColumn, 6> Columns{{
    {"username", "user name", "USERNAME", &UserInfoStruct::USERNAME, true},
    {"firstname", "first name", "FIRSTNAME", &UserInfoStruct::FIRSTNAME, true},
    {"lastname", "last name", "LASTNAME", &UserInfoStruct::LASTNAME, true},
    {"password", "password", "PASSWORD", &UserInfoStruct::PASSWORD, true},
    {"email", "e-mail", "EMAIL", &UserInfoStruct::EMAIL, false},
    {"company", "company", "COMPANY", &UserInfoStruct::COMPANY, false},
}};

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// "First Name", "first_name" and "FIRST-NAME" all give "firstname"; only ASCII capitals are
// lowered.
std::string ColumnKey(std::string_view header)
{
    std::string key;
    for (const char c : header)
        if (c != ' ' && c != '-' && c != '_')
            key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return key;
}

bool IsUtf8(std::string_view text)
{
    // Steps one character at a time; the first step NextUtf8Character refuses makes the whole text
    // fail.
    for (std::size_t at = 0; at < text.size();)
        if (!xbase::NextUtf8Character(text, at))
            return false;
    return true;
}

// Typed into one line at sign-in, a user name or password cannot hold a line break or tab.
bool HasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Where each column of the list stands in its records.
class ListLayout {
public:
    // The layout the header gives, or the reasons it cannot be used.
    static ListLayout read(const CsvRecord& header, std::vector<std::string>& problems)
    {
        ListLayout layout;
        // The width counts every header field, unknown ones too, and every record must have
        // exactly that many.
        layout.width_ = header.fields.size();
        for (std::size_t at = 0; at < header.fields.size(); ++at) {
            const std::string& name = header.fields[at];
            const auto column = std::find_if(Columns.begin(), Columns.end(),
                                             [&](const ListColumn& known) { return known.name == ColumnKey(name); });
            if (column == Columns.end()) {
                problems.push_back("the header names an unknown column '" + name + "'");
                continue;
            }
            // emplace fails when the column already has a position, so a second "User Name" header
            // is refused.
            if (!layout.positions_.emplace(column - Columns.begin(), at).second)
                problems.push_back("the header names the column '" + name + "' twice");
        }
        // Optional columns may be missing; a missing required one is a problem.
        for (std::size_t index = 0; index < Columns.size(); ++index)
            if (Columns[index].required && !layout.positions_.contains(index))
                problems.push_back("the header names no " + std::string(Columns[index].label) + " column");
        return layout;
    }

    std::size_t width() const { return width_; }

    // The user the record names, taking each column's text.
    UserInfoStruct user(const CsvRecord& record) const
    {
        UserInfoStruct info;
        // Only columns the header names are filled; others keep the default text.
        for (const auto& [index, at] : positions_)
            info.*Columns[index].text = record.fields[at];
        // As the registration form gives it.
        info.EMPID = 1;
        return info;
    }

private:
    std::map<std::size_t, std::size_t> positions_;  // column index -> field position
    std::size_t width_ = 0;
};

std::string LabelOfField(const std::string& field)
{
    const auto column =
        std::find_if(Columns.begin(), Columns.end(), [&](const ListColumn& known) { return known.field == field; });
    // A field that is no column of the list is named as the store calls it.
    return column != Columns.end() ? std::string(column->label) : field;
}

// Why the listed user cannot be enrolled as it stands; empty when it can.
std::vector<std::string> UserProblems(const UserInfoStruct& info, TUser& users)
{
    std::vector<std::string> problems;
    // Required columns are present here, but their text may still be empty.
    for (const ListColumn& column : Columns)
        if (column.required && (info.*column.text).empty())
            problems.push_back("no " + std::string(column.label));
    for (const auto& [text, label] : {std::pair{&info.USERNAME, "user name"}, std::pair{&info.PASSWORD, "password"}})
        if (HasControlCharacter(*text))
            problems.push_back(std::string("the ") + label + " holds a line break or other control character");
    // An empty name was already reported above, so the store is not asked about it.
    if (!info.USERNAME.empty() && users.UserExists(info.USERNAME))
        problems.push_back("the user name '" + info.USERNAME + "' exists already");
    // When CheckUser names a field, its list label is used: "the e-mail " followed by the store's
    // reason.
    if (const xbase::Status fits = users.CheckUser(info); !fits)
        problems.push_back(fits.field().empty() ? fits.message()
                                                : "the " + LabelOfField(fits.field()) + " " + fits.reason());
    return problems;
}

std::string Joined(const std::vector<std::string>& reasons)
{
    std::string text;
    for (const std::string& reason : reasons)
        text += (text.empty() ? "" : "; ") + reason;
    return text;
}

}  // namespace

CheckedUserList CheckUserList(std::string_view text, TUser& users)
{
    // Spreadsheets may put a byte order mark before UTF-8 text; left in, it would spoil the first
    // header name.
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    CheckedUserList checked;
    const std::vector<CsvRecord> records = ReadCsvRecords(text);
    if (records.empty()) {
        checked.refused.push_back({1, "the file is empty; its first line names the columns"});
        return checked;
    }
    const CsvRecord& header = records.front();
    std::vector<std::string> headerProblems;
    if (!header.problem.empty())
        headerProblems.push_back(header.problem);
    const ListLayout layout = ListLayout::read(header, headerProblems);
    // Any header problem refuses the whole list, so no user is checked or added.
    if (!headerProblems.empty()) {
        checked.refused.push_back({header.line, Joined(headerProblems)});
        return checked;
    }
    if (records.size() == 1) {
        checked.refused.push_back({header.line, "no user follows the header"});
        return checked;
    }

    // The first line of each user name in the list, trailing blanks aside as the store keeps names.
    std::map<std::string, int> firstLines;
    for (auto record = records.begin() + 1; record != records.end(); ++record) {
        std::vector<std::string> problems;
        // Only the first shape problem is given: a read problem, else a wrong field count, else
        // text that is not UTF-8.
        if (!record->problem.empty())
            problems.push_back(record->problem);
        else if (record->fields.size() != layout.width())
            problems.push_back("it has " + std::to_string(record->fields.size()) + " fields where the header names " +
                               std::to_string(layout.width()));
        else if (!std::all_of(record->fields.begin(), record->fields.end(), IsUtf8))
            problems.push_back("it is not UTF-8 text (save the list as CSV in UTF-8)");
        if (!problems.empty()) {
            checked.refused.push_back({record->line, Joined(problems)});
            continue;
        }
        ListedUser listed{record->line, layout.user(*record)};
        problems = UserProblems(listed.info, users);
        if (!listed.info.USERNAME.empty()) {
            // Names are compared with trailing blanks dropped, so "ann" and "ann  " clash; the
            // first line is kept even when that record is refused for other reasons, so a later
            // repeat is still refused.
            const auto [first, isFirst] = firstLines.emplace(TrimTrailingBlanks(listed.info.USERNAME), record->line);
            if (!isFirst)
                problems.push_back("the user name '" + listed.info.USERNAME + "' is also on line " +
                                   std::to_string(first->second));
        }
        if (problems.empty())
            checked.users.push_back(std::move(listed));
        else
            checked.refused.push_back({record->line, Joined(problems)});
    }
    return checked;
}

UserListWriting AddListedUsers(TUser& users, std::vector<ListedUser>& listed)
{
    UserListWriting writing;
    for (ListedUser& user : listed) {
        // Users are added in list order; on a failure its status is kept and the loop stops, and
        // the users added before it stay in the store and are listed in added.
        const auto added = users.AddUser(user.info);
        if (!added) {
            writing.failure = added.status();
            break;
        }
        writing.added.push_back(user.info.USERNAME);
    }
    return writing;
}

}  // namespace corvala::tool
