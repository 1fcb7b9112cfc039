/*
 * Reads an installation's sessions together with its course catalogue and tests, and hands each
 * usable session to a visitor as a SessionRecord. The open overloads choose where sessions come
 * from, the installation's student tables or a data server. withCatalogue reads the Courses and
 * gtest tables whole before any session is read. read walks the source's SessionPass and drops
 * sessions that are undated, too early, of unknown kind, without a user or without saved answers,
 * counting most kinds in HistorySkipped. It resolves each kept session's product to a course and
 * titles. ParseIsoDate turns YYYY-MM-DD text into a checked calendar day.
 */
#include "session_history.h"

#include "scanned_table.h"
#include "student_records.h"

#include "testing/answers_memo.h"
#include "xbase/xbase.h"

#include <charconv>
#include <unordered_map>
#include <utility>
#include <vector>

namespace corvala::tool {

namespace {

using xbase::Result;
using xbase::Status;

// One catalogue entry. testId is empty for a course without a test, and such a course is then left
// out of courseByTest.
struct Course {
    std::string id;
    std::string title;
    std::string testId;
};

}  // namespace

// What the sessions' products are: the course catalogue and the tests, read whole before the
// sessions are gone through.
struct SessionHistory::Catalogue {
    std::vector<Course> courses;
    // Position in courses by course id; a movie visit's product is looked up here.
    std::unordered_map<std::string, std::size_t> courseById;
    // Position in courses by test id; an attempt's product is looked up here.
    std::unordered_map<std::string, std::size_t> courseByTest;
    // Titles from gtest by product id.
    std::unordered_map<std::string, std::string> testTitles;

    Status readCourses(xbase::Code4& code, const std::filesystem::path& dataDir)
    {
        auto table =
            ScannedTable::open(code, dataDir, "Courses", {{"ID", 'C'}, {"TESTID", 'C'}, {"TITLE", 'M'}});
        if (!table)
            return table.status();
        return table->forEachRecord([&](ScannedTable& catalogue) -> Status {
            auto title = catalogue.memoText(2);
            if (!title)
                return title.status();
            Course course{catalogue.text(0), std::move(*title), catalogue.text(1)};
            // emplace keeps the first entry for a repeated id, so the earlier course in file order
            // wins. courses.size() is the position the course is about to take.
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
        return table->forEachRecord([&](ScannedTable& tests) -> Status {
            auto title = tests.memoText(1);
            if (!title)
                return title.status();
            // A repeated product id keeps its first title.
            testTitles.emplace(tests.text(0), std::move(*title));
            return {};
        });
    }

    const Course* courseOf(const std::unordered_map<std::string, std::size_t>& index, std::string_view key) const
    {
        const auto found = index.find(std::string(key));
        // A null result means the product names no known course; the session is still kept, with
        // an empty course.
        return found != index.end() ? &courses[found->second] : nullptr;
    }

    std::string testTitle(const std::string& testId) const
    {
        const auto found = testTitles.find(testId);
        // An unknown test gives an empty title rather than a failure.
        return found != testTitles.end() ? found->second : std::string();
    }
};

SessionHistory::SessionHistory(std::unique_ptr<StudentRecords> students, std::unique_ptr<Catalogue> catalogue)
    : students_(std::move(students)), catalogue_(std::move(catalogue))
{
}

// Defaulted here, where Catalogue is a complete type, as unique_ptr<Catalogue> needs in order to
// be moved and destroyed.
SessionHistory::SessionHistory(SessionHistory&&) noexcept = default;
SessionHistory& SessionHistory::operator=(SessionHistory&&) noexcept = default;
SessionHistory::~SessionHistory() = default;

xbase::Result<SessionHistory> SessionHistory::open(const std::filesystem::path& dataDir, bool withNames)
{
    // withNames chooses StudentNames::Read or StudentNames::Skipped for reading the student
    // tables.
    return withCatalogue(dataDir, ReadStudentTables(dataDir, withNames ? StudentNames::Read : StudentNames::Skipped));
}

xbase::Result<SessionHistory> SessionHistory::open(const std::filesystem::path& dataDir,
                                                   std::shared_ptr<PgDatabase> server)
{
    return withCatalogue(dataDir, ServerStudentRecords(std::move(server)));
}

xbase::Result<SessionHistory> SessionHistory::withCatalogue(const std::filesystem::path& dataDir,
                                                            xbase::Result<std::unique_ptr<StudentRecords>> students)
{
    // If the students' source failed to open, its failure is returned before the catalogue is
    // read.
    if (!students)
        return students.status();
    // One Code4 serves both catalogue reads and ends with this call, as both tables are read
    // whole.
    xbase::Code4 code;
    auto catalogue = std::make_unique<Catalogue>();
    // The braced list runs both reads, courses first, before either result is checked; the first
    // failure in that order is returned.
    for (const Status& read : {catalogue->readCourses(code, dataDir), catalogue->readTests(code, dataDir)})
        if (!read)
            return read;
    return SessionHistory(std::move(*students), std::move(catalogue));
}

namespace {

// Only flags 1, 2 and 20 name a mode. Any other flag gives nothing, and read counts the session as
// unknownKind.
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

// Whether a finished attempt was given up before its end: its last question never presented.
bool GivenUpMidway(std::string_view answers, const StoredAnswersHeader& header)
{
    // Byte offset of the presented flag within one answer record: after its ID, test ID and
    // correct fields.
    constexpr std::size_t PresentedFlag = 4 + 1 + StoredTestIdLength + 1;  // after ID, test ID, correct
    // An attempt that is unfinished, has no records, or whose records are too short to hold the
    // flag counts as not given up.
    if (!header.Complete || header.Count <= 0 || header.RecordSize <= static_cast<std::int32_t>(PresentedFlag))
        return false;
    // Offset of the last record's flag: the header, then Count − 1 whole records, then the flag's
    // place. Example: HeaderSize 64, Count 3 and RecordSize 100 give 64 + 200 + PresentedFlag.
    const std::size_t at = static_cast<std::size_t>(header.HeaderSize) +
                           static_cast<std::size_t>(header.Count - 1) * static_cast<std::size_t>(header.RecordSize) +
                           PresentedFlag;
    // A memo too short to reach that byte counts as not given up; a zero byte there means the last
    // question was never presented.
    return at < answers.size() && answers[at] == 0;
}

}  // namespace

xbase::Result<HistorySkipped> SessionHistory::read(std::optional<std::chrono::year_month_day> since,
                                                   const std::function<bool(const SessionRecord&)>& visit) const
{
    auto opened = students_->sessions(since);
    if (!opened)
        return opened.status();
    SessionPass& sessions = **opened;
    // Without a start day every dated session passes. The day is handed to the source and checked
    // again here for each session.
    const std::chrono::sys_days first = since ? std::chrono::sys_days(*since) : std::chrono::sys_days::min();
    HistorySkipped skipped;
    // One record is reused for every session, so each field is set or cleared on both branches
    // below; a visitor that keeps a record must copy it.
    SessionRecord record;
    for (;;) {
        auto more = sessions.next();
        if (!more)
            return more.status();
        if (!*more)
            return skipped;
        const StoredSession& stored = sessions.current();
        // An undated or too-early session is dropped without being counted.
        if (!stored.date || std::chrono::sys_days(*stored.date) < first)
            continue;
        const auto mode = ModeOf(stored.typeFlag);
        if (!mode) {
            ++skipped.unknownKind;
            continue;
        }
        // A session whose assignment or user is gone has no user and counts as orphaned.
        if (!stored.user) {
            ++skipped.orphaned;
            continue;
        }
        record.id = stored.id;
        record.mode = *mode;
        record.date = *stored.date;
        record.user.assign(*stored.user);
        record.name.assign(stored.fullName);
        record.taken = stored.taken;
        record.right = stored.right;
        record.timeStart = stored.timeStart;
        record.timeEnd = stored.timeEnd;
        const Course* course = nullptr;
        // For a movie visit, the product is a course id, finished means an end time is stored, and
        // no answers are read.
        if (record.mode == SessionMode::MovieVisit) {
            course = catalogue_->courseOf(catalogue_->courseById, stored.productId);
            record.courseId.assign(stored.productId);
            record.testId.clear();
            record.testTitle.clear();
            record.finished = record.timeEnd.has_value();
            record.abandoned = false;
        } else {
            auto answers = sessions.answers();
            if (!answers)
                return answers.status();
            // An attempt with empty answers was never saved and counts as unsaved.
            if (answers->empty()) {
                ++skipped.unsaved;
                continue;
            }
            // An answers header that does not parse, or counts such as 7 right of 5 taken, end the
            // whole read with a failure naming the session instead of skipping it.
            auto attempt = ReadAnswersHeader(*answers);
            if (!attempt)
                return sessions.failure("session " + std::to_string(record.id) + ": ANSWERS: " +
                                        attempt.status().message());
            if (record.right < 0 || record.taken < 0 || record.right > record.taken)
                return sessions.failure("session " + std::to_string(record.id) + ": " + std::to_string(record.right) +
                                        " right answers of " + std::to_string(record.taken) + " questions");
            record.finished = attempt->Complete;
            record.abandoned = GivenUpMidway(*answers, *attempt);
            // For an attempt, the product is a test id; its course is the one whose TESTID names
            // it.
            course = catalogue_->courseOf(catalogue_->courseByTest, stored.productId);
            record.courseId = course ? course->id : std::string();
            record.testId.assign(stored.productId);
            record.testTitle = catalogue_->testTitle(record.testId);
        }
        record.courseTitle = course ? course->title : std::string();
        // A visitor returning false stops the read early, and the skips counted so far are still
        // returned.
        if (!visit(record))
            return skipped;
    }
}

std::optional<std::chrono::year_month_day> ParseIsoDate(std::string_view text)
{
    // Only the exact YYYY-MM-DD shape is taken. Example: day 30 of month 02 parses as numbers but
    // fails ok() and gives nothing.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto number = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        const char* begin = text.data() + at;
        const auto [end, error] = std::from_chars(begin, begin + length, value);
        // from_chars would accept a leading minus, so a sign is refused here, leaving each part
        // all digits.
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
