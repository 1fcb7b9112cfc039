#include "session_history.h"

#include "store/utilities.h"
#include "testing/answers_memo.h"
#include "xbase/table_scan.h"
#include "xbase/xbase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace corvala::tool {

namespace {

using xbase::FieldLayout;
using xbase::Result;
using xbase::Status;
using xbase::TableScan;

bool SameName(std::string_view stored, std::string_view wanted)
{
    return stored.size() == wanted.size() &&
           std::equal(stored.begin(), stored.end(), wanted.begin(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

// One table read in file order, its fields found by name and checked for their type.
class ScannedTable {
public:
    static Result<ScannedTable> open(xbase::Code4& code, const std::filesystem::path& dataDir, std::string name,
                                     std::initializer_list<std::pair<std::string_view, char>> wanted)
    {
        auto scan = TableScan::open(code, (dataDir / name).string());
        if (!scan)
            return Status(scan.status().code(), name + ": " + scan.status().message());
        std::vector<const FieldLayout*> fields;
        for (const auto& [fieldName, type] : wanted) {
            const FieldLayout* found = nullptr;
            for (const FieldLayout& field : scan->fields())
                if (SameName(field.name, fieldName))
                    found = &field;
            if (!found)
                return Status(xbase::e4data, name + ": the table has no field " + std::string(fieldName));
            if (found->type != type)
                return Status(xbase::e4data, name + ": the field " + std::string(fieldName) + " is of type " +
                                                 std::string(1, found->type) + ", not " + std::string(1, type));
            fields.push_back(found);
        }
        return ScannedTable(std::move(name), std::move(*scan), std::move(fields));
    }

    // The next live record: true, false past the last; a failure naming the table and record.
    Result<bool> next()
    {
        for (;;) {
            auto more = scan_.next();
            if (!more)
                return failure(more.status().message());
            if (!*more || !scan_.deleted())
                return *more;
        }
    }

    // The text of the i-th wanted field in UTF-8 without surrounding blanks.
    std::string text(std::size_t i) const { return TrimBlanks(scan_.codePage().decode(scan_.text(*fields_[i]))); }
    std::string_view raw(std::size_t i) const { return scan_.text(*fields_[i]); }

    // The integer of a numeric field; nothing when blank or no integer.
    std::optional<std::int32_t> integer(std::size_t i) const
    {
        const std::string_view stored = trimmed(raw(i));
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
        if (stored.empty() || error != std::errc() || end != stored.data() + stored.size())
            return std::nullopt;
        return value;
    }

    // The number of a floating field; nothing when blank or no number.
    std::optional<double> number(std::size_t i) const
    {
        const std::string stored(trimmed(raw(i)));
        if (stored.empty())
            return std::nullopt;
        char* end = nullptr;
        const double value = std::strtod(stored.c_str(), &end);
        if (end != stored.c_str() + stored.size())
            return std::nullopt;
        return value;
    }

    // The memo's bytes as stored; empty when the record names none.
    Result<std::string_view> memo(std::size_t i)
    {
        auto found = scan_.memo(*fields_[i]);
        if (!found)
            return failure(found.status().message());
        return *found ? (*found)->bytes : std::string_view();
    }

    // A memo of text in UTF-8 without surrounding blanks.
    Result<std::string> memoText(std::size_t i)
    {
        auto bytes = memo(i);
        if (!bytes)
            return bytes.status();
        return TrimBlanks(scan_.codePage().decode(*bytes));
    }

    Status failure(const std::string& reason) const
    {
        return Status(xbase::e4data, name_ + ": record " + std::to_string(scan_.recNo()) + ": " + reason);
    }

private:
    ScannedTable(std::string name, TableScan scan, std::vector<const FieldLayout*> fields)
        : name_(std::move(name)), scan_(std::move(scan)), fields_(std::move(fields))
    {
    }

    static std::string_view trimmed(std::string_view text)
    {
        const auto first = text.find_first_not_of(' ');
        if (first == std::string_view::npos)
            return {};
        return text.substr(first, text.find_last_not_of(' ') - first + 1);
    }

    std::string name_;
    TableScan scan_;
    std::vector<const FieldLayout*> fields_;
};

struct Assignment {
    std::int32_t userId = 0;
    std::int32_t productType = 0;
    std::string productId;
};

struct Course {
    std::string id;
    std::string title;
    std::string testId;
};

}  // namespace

// Who and what the sessions name: the smaller tables, read whole before TestSess is gone through.
struct SessionHistory::Catalogue {
    std::unordered_map<std::int32_t, std::string> users;
    std::unordered_map<std::int32_t, Assignment> assignments;
    std::vector<Course> courses;
    std::unordered_map<std::string, std::size_t> courseById;
    std::unordered_map<std::string, std::size_t> courseByTest;
    std::unordered_map<std::string, std::string> testTitles;

    Status readUsers(xbase::Code4& code, const std::filesystem::path& dataDir)
    {
        auto table = ScannedTable::open(code, dataDir, "Users", {{"ID", 'N'}, {"USERNAME", 'C'}});
        if (!table)
            return table.status();
        return readAll(*table, [&](ScannedTable& users) -> Status {
            if (const auto id = users.integer(0))
                this->users.emplace(*id, users.text(1));
            return {};
        });
    }

    Status readAssignments(xbase::Code4& code, const std::filesystem::path& dataDir)
    {
        auto table = ScannedTable::open(code, dataDir, "Assign",
                                        {{"ID", 'N'}, {"USERID", 'N'}, {"PRODID", 'C'}, {"PRODTYPE", 'N'}});
        if (!table)
            return table.status();
        return readAll(*table, [&](ScannedTable& assign) -> Status {
            const auto id = assign.integer(0);
            const auto user = assign.integer(1);
            if (id && user)
                assignments.emplace(*id, Assignment{*user, assign.integer(3).value_or(0), assign.text(2)});
            return {};
        });
    }

    Status readCourses(xbase::Code4& code, const std::filesystem::path& dataDir)
    {
        auto table =
            ScannedTable::open(code, dataDir, "Courses", {{"ID", 'C'}, {"TESTID", 'C'}, {"TITLE", 'M'}});
        if (!table)
            return table.status();
        return readAll(*table, [&](ScannedTable& catalogue) -> Status {
            auto title = catalogue.memoText(2);
            if (!title)
                return title.status();
            Course course{catalogue.text(0), std::move(*title), catalogue.text(1)};
            courseById.emplace(course.id, courses.size());
            if (!course.testId.empty())
                courseByTest.emplace(course.testId, courses.size());
            courses.push_back(std::move(course));
            return {};
        });
    }

    Status readTests(xbase::Code4& code, const std::filesystem::path& dataDir)
    {
        auto table = ScannedTable::open(code, dataDir, "gtest", {{"PRODID", 'C'}, {"TITLE", 'M'}});
        if (!table)
            return table.status();
        return readAll(*table, [&](ScannedTable& tests) -> Status {
            auto title = tests.memoText(1);
            if (!title)
                return title.status();
            testTitles.emplace(tests.text(0), std::move(*title));
            return {};
        });
    }

    static Status readAll(ScannedTable& table, const std::function<Status(ScannedTable&)>& take)
    {
        for (;;) {
            auto more = table.next();
            if (!more)
                return more.status();
            if (!*more)
                return {};
            if (Status taken = take(table); !taken)
                return taken;
        }
    }
};

SessionHistory::SessionHistory(std::filesystem::path dataDir, std::unique_ptr<Catalogue> catalogue)
    : dataDir_(std::move(dataDir)), catalogue_(std::move(catalogue))
{
}

SessionHistory::SessionHistory(SessionHistory&&) noexcept = default;
SessionHistory& SessionHistory::operator=(SessionHistory&&) noexcept = default;
SessionHistory::~SessionHistory() = default;

xbase::Result<SessionHistory> SessionHistory::open(const std::filesystem::path& dataDir)
{
    xbase::Code4 code;
    auto catalogue = std::make_unique<Catalogue>();
    for (const Status& read : {catalogue->readUsers(code, dataDir), catalogue->readAssignments(code, dataDir),
                               catalogue->readCourses(code, dataDir), catalogue->readTests(code, dataDir)})
        if (!read)
            return read;
    return SessionHistory(dataDir, std::move(catalogue));
}

namespace {

std::optional<SessionMode> ModeOf(std::int32_t typeFlag)
{
    switch (typeFlag) {
    case 1:
        return SessionMode::OpenBook;
    case 2:
        return SessionMode::ClosedBook;
    case 20:
        return SessionMode::MovieVisit;
    default:
        return std::nullopt;
    }
}

enum SessionField : std::size_t { Id, AssignId, TypeFlag, Date, TimeStart, TimeEnd, Taken, Right, Answers };

}  // namespace

xbase::Result<HistorySkipped> SessionHistory::read(std::optional<std::chrono::year_month_day> since,
                                                   const std::function<bool(const SessionRecord&)>& visit) const
{
    xbase::Code4 code;
    auto table = ScannedTable::open(code, dataDir_, "TestSess",
                                    {{"ID", 'N'},
                                     {"ASSIGNID", 'N'},
                                     {"TYPEFLAG", 'N'},
                                     {"DATE", 'D'},
                                     {"TIMESTART", 'F'},
                                     {"TIMEEND", 'F'},
                                     {"QTAKEN", 'N'},
                                     {"QRIGHT", 'N'},
                                     {"ANSWERS", 'M'}});
    // The player creates TestSess with the first session it stores: an installation without the
    // table has no sessions yet.
    if (!table && table.status().code() == xbase::e4missing)
        return HistorySkipped{};
    if (!table)
        return table.status();
    const std::chrono::sys_days first = since ? std::chrono::sys_days(*since) : std::chrono::sys_days::min();
    HistorySkipped skipped;
    SessionRecord record;
    for (;;) {
        auto more = table->next();
        if (!more)
            return more.status();
        if (!*more)
            return skipped;
        // A session not begun yet (added, but no start stored) has no day.
        const std::string_view storedDate = table->raw(Date);
        if (storedDate.find_first_not_of(' ') == std::string_view::npos)
            continue;
        record.date = DbfDateToDate(storedDate);
        if (std::chrono::sys_days(record.date) < first)
            continue;
        const auto mode = ModeOf(table->integer(TypeFlag).value_or(0));
        if (!mode) {
            ++skipped.unknownKind;
            continue;
        }
        record.id = table->integer(Id).value_or(0);
        record.mode = *mode;
        const auto assignment = catalogue_->assignments.find(table->integer(AssignId).value_or(0));
        if (assignment == catalogue_->assignments.end()) {
            ++skipped.orphaned;
            continue;
        }
        const auto user = catalogue_->users.find(assignment->second.userId);
        if (user == catalogue_->users.end()) {
            ++skipped.orphaned;
            continue;
        }
        record.user = user->second;
        record.taken = table->integer(Taken).value_or(0);
        record.right = table->integer(Right).value_or(0);
        record.timeStart = table->number(TimeStart).value_or(0);
        record.timeEnd = table->number(TimeEnd);
        const std::string& product = assignment->second.productId;
        const Course* course = nullptr;
        if (record.mode == SessionMode::MovieVisit) {
            if (const auto found = catalogue_->courseById.find(product); found != catalogue_->courseById.end())
                course = &catalogue_->courses[found->second];
            record.courseId = product;
            record.testId.clear();
            record.testTitle.clear();
            record.finished = record.timeEnd.has_value();
        } else {
            auto answers = table->memo(Answers);
            if (!answers)
                return answers.status();
            if (answers->empty()) {
                ++skipped.unsaved;
                continue;
            }
            auto attempt = ReadAnswersHeader(*answers);
            if (!attempt)
                return table->failure("session " + std::to_string(record.id) + ": ANSWERS: " +
                                      attempt.status().message());
            if (record.right < 0 || record.taken < 0 || record.right > record.taken)
                return table->failure("session " + std::to_string(record.id) + ": " + std::to_string(record.right) +
                                      " right answers of " + std::to_string(record.taken) + " questions");
            record.finished = attempt->Complete;
            if (const auto found = catalogue_->courseByTest.find(product); found != catalogue_->courseByTest.end())
                course = &catalogue_->courses[found->second];
            record.courseId = course ? course->id : std::string();
            record.testId = product;
            const auto title = catalogue_->testTitles.find(product);
            record.testTitle = title != catalogue_->testTitles.end() ? title->second : std::string();
        }
        record.courseTitle = course ? course->title : std::string();
        if (!visit(record))
            return skipped;
    }
}

std::optional<std::chrono::year_month_day> ParseIsoDate(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto number = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        const char* begin = text.data() + at;
        const auto [end, error] = std::from_chars(begin, begin + length, value);
        if (error != std::errc() || end != begin + length || *begin == '-' || *begin == '+')
            return std::nullopt;
        return value;
    };
    const auto year = number(0, 4);
    const auto month = number(5, 2);
    const auto day = number(8, 2);
    if (!year || !month || !day)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    if (!date.ok())
        return std::nullopt;
    return date;
}

}  // namespace corvala::tool
