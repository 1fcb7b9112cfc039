// Writes a training centre for the benchmarks: the demo installation, then USERS students. Each
// student (but every fiftieth, who has only registered) is assigned one of the installation's
// courses and its test, as the player assigns them, and has two sessions of each: two visits to
// the course's movie pages, an open-book practice and a closed-book attempt at the test whose
// answers are stored as the player stores them (every tenth closed-book attempt bookmarked half
// way), the closed-book result recorded as the latest and best post-test.
//
//   make_centre USERS FOLDER
//
// FOLDER must not exist yet. The users and assignments go in through the store's table classes;
// the sessions, whose dates and times the player takes from the clock, through the table engine
// with the session table's own schema, spread over the days of 2025.
#include "process_run.h"
#include "seats/option_number.h"

#include "store/assignments_table.h"
#include "store/t_courses.h"
#include "store/users_table.h"
#include "store/utilities.h"
#include "testing/question_answer.h"
#include "testing/scoring.h"
#include "testing/t_testing.h"
#include "testing/test_run.h"
#include "testing/test_schemas.h"
#include "xbase/xbase.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvala {
namespace {

namespace fs = std::filesystem;

// The kind of session a visit to a course's movie pages is.
constexpr int VisitSession = 20;
constexpr int MinutesPerDay = 24 * 60;

// A course of the installation with its test's questions in the order a run asks them.
struct CentreCourse {
    std::string id;
    std::string testId;
    std::vector<QuestionAnswer> questions;
};

// Why the centre cannot be written.
struct Failure {
    std::string message;
};

// The courses of the catalogue, each with the question list of its test.
xbase::Result<std::vector<CentreCourse>> ReadCourses(EngineContext& context, const std::string& dataFolder)
{
    TCourses courses(context, dataFolder);
    if (!courses.failure())
        return courses.failure();
    std::vector<CentreCourse> found;
    courses.OnCourseTitle = [&](const std::string&, const std::string& id, const std::string&) {
        found.push_back({TrimBlanks(id), TrimBlanks(courses.GetTestId()), {}});
    };
    courses.ListCourseTitles();
    TTesting bank(context, dataFolder);
    for (CentreCourse& course : found) {
        bool original = true;
        if (bank.OpenPrePostTest(course.testId, false, original) != 0)
            return xbase::Status(xbase::e4open, "the test " + course.testId + " cannot be opened");
        TestRun run;
        if (const xbase::Status built = run.Build(bank, std::nullopt); !built)
            return built;
        course.questions = run.Questions();
        bank.CloseTest();
    }
    if (found.empty())
        return xbase::Status(xbase::e4missing, "the installation has no course");
    return found;
}

// When a session took place: its day, and its start and end as fractions of the day.
struct SessionTime {
    std::chrono::year_month_day day;
    double start = 0;
    double end = 0;
};

// The student's sessions follow each other a day apart from a first day somewhere in 2025,
// each begun between 08:00 and 18:00 and lasting from 5 to 64 minutes.
SessionTime TimeOfSession(int student, int sessionOfStudent)
{
    using namespace std::chrono;
    const sys_days first = sys_days(2025y / January / 1) + days((student * 37) % 362);
    const int startMinute = 8 * 60 + (student * 13 + sessionOfStudent * 151) % 600;
    const int minutes = 5 + (student + sessionOfStudent * 7) % 60;
    return {year_month_day(first + days(sessionOfStudent)), static_cast<double>(startMinute) / MinutesPerDay,
            static_cast<double>(startMinute + minutes) / MinutesPerDay};
}

std::string DbfDate(std::chrono::year_month_day day)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()));
    return text;
}

// One stored session: what StartTest and EndTest write.
struct SessionRecord {
    int assignmentId = 0;
    int typeFlag = 0;
    SessionTime time;
    int taken = 0;
    int right = 0;
    std::string answers;
};

// The session table, appended to session by session.
class SessionTableWriter {
public:
    static xbase::Result<SessionTableWriter> create(xbase::Code4& code, const std::string& dataFolder)
    {
        const TableSchema& schema = TestSessionSchema();
        auto table = xbase::Data4::create(code, dataFolder + schema.name, schema.fields, schema.tags);
        if (!table)
            return table.status();
        return SessionTableWriter(std::move(*table));
    }

    xbase::Status append(const SessionRecord& session)
    {
        xbase::Data4& table = *table_;
        if (xbase::Status appended = table.appendBlank(); !appended)
            return appended;
        xbase::FirstFailure failure;
        failure += table.field("ID")->assignLong(++lastId_);
        failure += table.field("ASSIGNID")->assignLong(session.assignmentId);
        failure += table.field("TYPEFLAG")->assignLong(session.typeFlag);
        failure += table.field("DATE")->assign(DbfDate(session.time.day));
        failure += table.field("TIMESTART")->assignDouble(session.time.start);
        failure += table.field("QTAKEN")->assignLong(session.taken);
        failure += table.field("TIMEEND")->assignDouble(session.time.end);
        failure += table.field("QRIGHT")->assignLong(session.right);
        failure += table.field("ANSWERS")->memoAssignN(session.answers.data(), session.answers.size());
        failure += table.field("HISTORY")->memoAssignN("", 0);
        if (!failure.status()) {
            table.discard();
            return failure.status();
        }
        return table.unlock();
    }

private:
    explicit SessionTableWriter(std::unique_ptr<xbase::Data4> table) : table_(std::move(table)) {}

    std::unique_ptr<xbase::Data4> table_;
    long lastId_ = 0;
};

constexpr std::array<std::string_view, 12> FirstNames{"Ann", "Bob", "José", "Zoë", "Björn", "Chloé",
                                                      "David", "Elif", "Frank", "Grace", "Hannah", "Ian"};
constexpr std::array<std::string_view, 10> LastNames{"Lee", "Roe", "Müller", "García", "O'Brien",
                                                     "Nguyen", "Smith", "Kowalski", "Dubois", "Patel"};

UserInfoStruct StudentInfo(int student)
{
    UserInfoStruct user;
    user.USERNAME = "user" + std::to_string(student);
    user.FIRSTNAME = FirstNames[static_cast<std::size_t>(student) % FirstNames.size()];
    user.LASTNAME = LastNames[static_cast<std::size_t>(student / 7) % LastNames.size()];
    user.PASSWORD = "pw" + std::to_string(student * 7919 % 100000);
    user.EMAIL = user.USERNAME + "@centre.example";
    return user;
}

// The student's attempt at the course's test: every question asked is answered, roughly four
// in five of them right; a bookmarked attempt stops half way.
std::vector<QuestionAnswer> Attempt(const CentreCourse& course, int student, int salt, bool bookmarked)
{
    std::vector<QuestionAnswer> questions = course.questions;
    const std::size_t asked = bookmarked ? questions.size() / 2 : questions.size();
    for (std::size_t q = 0; q < asked; ++q) {
        QuestionAnswer& question = questions[q];
        question.Presented = true;
        question.Answered = true;
        question.Correct = (static_cast<std::size_t>(student * 3 + salt) + q) % 5 != 0;
        question.Response = question.Correct ? question.CorrectAnswer : question.CorrectAnswer + 1;
    }
    return questions;
}

class CentreWriter {
public:
    CentreWriter(EngineContext& context, const std::string& dataFolder, SessionTableWriter sessions)
        : users_(context, dataFolder), assignments_(context, dataFolder), sessions_(std::move(sessions))
    {
    }

    xbase::Status addStudent(int student, const std::vector<CentreCourse>& courses)
    {
        UserInfoStruct user = StudentInfo(student);
        const auto userId = users_.AddUser(user);
        if (!userId)
            return userId.status();
        if (student % 50 == 0)
            return {};
        const CentreCourse& course = courses[static_cast<std::size_t>(student) % courses.size()];
        const auto courseAssignment = assignments_.AddAssignment(*userId, ProductCourse, 0, course.id);
        if (!courseAssignment)
            return courseAssignment.status();
        const auto testAssignment = assignments_.AddAssignment(*userId, ProductTest, 0, course.testId);
        if (!testAssignment)
            return testAssignment.status();
        xbase::FirstFailure failure;
        for (int visit = 0; visit < 2; ++visit)
            failure += sessions_.append({*courseAssignment, VisitSession, TimeOfSession(student, visit), 0, 0, {}});
        failure += addAttempt(*testAssignment, OpenBookSession, Attempt(course, student, 1, false), student, 2);
        const bool bookmarked = student % 10 == 0;
        const auto closedBook = Attempt(course, student, 2, bookmarked);
        failure += addAttempt(*testAssignment, ClosedBookSession, closedBook, student, 3, !bookmarked);
        // A closed-book result counts as the student's latest, bookmarked or not.
        failure += RecordPostTestResult(assignments_, *userId, course.testId, ScoreAttempt(closedBook).percentage);
        return failure.status();
    }

private:
    xbase::Status addAttempt(int assignmentId, int typeFlag, const std::vector<QuestionAnswer>& questions, int student,
                             int sessionOfStudent, bool complete = true)
    {
        const int position = complete ? 0 : static_cast<int>(questions.size() / 2);
        auto answers = SaveAnswers(questions, complete, position);
        if (!answers)
            return answers.status();
        return sessions_.append({assignmentId, typeFlag, TimeOfSession(student, sessionOfStudent),
                                 static_cast<int>(questions.size()), RightCount(questions), std::move(*answers)});
    }

    UsersTable users_;
    AssignmentsTable assignments_;
    SessionTableWriter sessions_;
};

std::optional<Failure> WriteStudents(const fs::path& dataDir, int students)
{
    EngineContext context;
    const std::string dataFolder = dataDir.string() + "/";
    auto courses = ReadCourses(context, dataFolder);
    if (!courses)
        return Failure{"the demo's courses cannot be read: " + courses.status().message()};
    auto sessions = SessionTableWriter::create(context.code, dataFolder);
    if (!sessions)
        return Failure{"the session table cannot be created: " + sessions.status().message()};
    CentreWriter centre(context, dataFolder, std::move(*sessions));
    for (int student = 1; student <= students; ++student)
        if (const xbase::Status added = centre.addStudent(student, *courses); !added)
            return Failure{"student " + std::to_string(student) + ": " + added.message()};
    return std::nullopt;
}

}  // namespace
}  // namespace corvala

int main(int argc, char** argv)
{
    using namespace corvala;
    const auto students = argc == 3 ? seats::OptionNumber<int>(argv[1]) : std::nullopt;
    if (!students || *students < 1) {
        std::fprintf(stderr, "usage: %s USERS FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path folder = fs::absolute(argv[2]);
    if (fs::exists(folder)) {
        std::fprintf(stderr, "%s exists already\n", folder.c_str());
        return 1;
    }
    const auto demo = benchmarks::RunProcess({CORVALA_TOOL, "demo", folder.string()});
    if (!demo || demo->exitStatus != 0) {
        std::fprintf(stderr, "corvala-tool could not write the demo installation into %s\n", folder.c_str());
        return 1;
    }
    if (const auto failed = WriteStudents(folder / "data", *students)) {
        std::fprintf(stderr, "%s\n", failed->message.c_str());
        return 1;
    }
    std::printf("%d students written to %s\n", *students, folder.c_str());
    return 0;
}
