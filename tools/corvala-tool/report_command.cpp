// corvala-tool report: the printed reports of an installation as PDF files, without a window.
#include "command.h"
#include "command_line.h"
#include "course/course_installation.h"

#include "app/shell_config.h"
#include "datastore/data_store.h"
#include "platform/registry.h"
#include "platform/table_locks.h"
#include "reports/certificate.h"
#include "reports/certificate_settings.h"
#include "reports/printed_reports.h"
#include "reports/report_pdf.h"
#include "reports/report_sources.h"
#include "reports/student_log_rows.h"
#include "store/t_courses.h"
#include "store/utilities.h"
#include "testing/answers_memo.h"
#include "testing/question_answer.h"
#include "testing/scoring.h"
#include "testing/t_testing.h"
#include "xbase/table_scan.h"

#include <QDateTime>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvala::tool {

namespace {

constexpr OptionSpec ReportOptions[] = {
    {"--pdf", "OUT.pdf", "the PDF file to write (required); replaced only when the report prints"},
};

constexpr CommandSyntax ReportSyntax{
    "report",
    "usage: corvala-tool report certificate INSTALLDIR USERNAME COURSEID --pdf OUT.pdf\n"
    "       corvala-tool report study-guide INSTALLDIR USERNAME COURSEID --pdf OUT.pdf\n"
    "       corvala-tool report student-log INSTALLDIR --pdf OUT.pdf\n",
    "Prints one of the installation's reports into a PDF file, as the player prints it: the\n"
    "certificate of a passed closed-book test, the study guide of the student's last finished\n"
    "attempt, or the student log of every user and test. The certificate shows what the\n"
    "[Certificate] section of the installation's install.ini names: issuer lines, presenter,\n"
    "logo, paper, the date printed or passed, and the score.\n",
    ReportOptions};

// Why a report cannot be written, as told to the administrator.
struct Refusal {
    std::string message;
};

int fail(std::string_view kind, const std::string& message)
{
    std::fprintf(stderr, "corvala-tool report %.*s: %s\n", static_cast<int>(kind.size()), kind.data(),
                 message.c_str());
    return 1;
}

// Why a table the report reads cannot be read; nothing when each of them can. The tables are
// checked before the store opens them, so that a missing or damaged one is refused by name.
std::optional<Refusal> UnreadableTable(const std::filesystem::path& dataDir, std::initializer_list<const char*> names)
{
    xbase::Code4 code;
    for (const char* name : names)
        if (auto scan = xbase::TableScan::open(code, (dataDir / name).string()); !scan)
            return Refusal{std::string(name) + ": " + scan.status().message()};
    return std::nullopt;
}

// An engine context that writes nothing: a report only reads, and a table it finds missing is
// left missing rather than created.
struct ReadOnlyEngine {
    ReadOnlyEngine()
    {
        context.code.writeGuard = [](const std::filesystem::path&) { return std::shared_ptr<const void>(); };
    }

    EngineContext context;
};

// What every report is printed from: the users, assignments and sessions from the installation's
// store (the tables of its data folder or its data server), the course catalogue and the tests
// from the data folder.
class ReportSources {
public:
    // The failure when the store cannot be opened: its server cannot be reached or its setting
    // cannot be used.
    static xbase::Result<std::unique_ptr<ReportSources>> open(const course::CourseInstallation& installation)
    {
        std::unique_ptr<ReportSources> sources(new ReportSources(installation.dataDir));
        auto store = DataStore::Open(sources->engine_.context,
                                     {installation.dataServer, sources->folder_, installation.root / "NSTInf.ini"});
        if (!store)
            return store.status();
        sources->store_.emplace(std::move(*store));
        return sources;
    }

    TUser& users() { return store_->users(); }
    TAssignment& assignments() { return store_->assignments(); }
    TTestSession& sessions() { return store_->sessions(); }
    TCourses& courses() { return courses_; }
    TTesting& testing() { return testing_; }
    // True when the students' data lies in the data folder's tables.
    bool onTables() const { return store_->server() == nullptr; }
    const std::string& folder() const { return folder_; }

private:
    explicit ReportSources(const std::filesystem::path& dataDir)
        : folder_(course::FolderText(dataDir)), courses_(engine_.context, folder_), testing_(engine_.context, folder_)
    {
    }

    ReadOnlyEngine engine_;
    std::string folder_;
    TCourses courses_;
    TTesting testing_;
    std::optional<DataStore> store_;
};

// A student's course as the certificate and the study guide need it.
struct StudentCourse {
    std::int32_t userId = -1;
    std::string testId;
};

std::optional<StudentCourse> FindStudentCourse(ReportSources& sources, const std::string& userName,
                                               const std::string& courseId, Refusal& refusal)
{
    StudentCourse found;
    found.userId = sources.users().UserbyName(userName);
    if (found.userId < 0) {
        refusal.message = "there is no user named '" + userName + "'";
        return std::nullopt;
    }
    if (!sources.courses().GoToCourseId(courseId)) {
        refusal.message = "there is no course " + courseId;
        return std::nullopt;
    }
    found.testId = TrimBlanks(sources.courses().GetTestId());
    if (!sources.assignments().GoToAssignment(found.userId, found.testId)) {
        refusal.message = userName + " is not assigned the test of course " + courseId;
        return std::nullopt;
    }
    return found;
}

// Prints the report into the PDF file, which is replaced only when the report printed.
std::optional<Refusal> WritePdf(const reports::BandReport& report, const QString& file, const QString& title,
                                bool& printed, reports::PdfWriting writing = reports::PdfWriting::Qt)
{
    const auto pages = reports::PrintPdfFile(
        report, file, {title, QStringLiteral("Corvala"), QDateTime::currentDateTime()}, writing);
    if (!pages)
        return Refusal{pages.status().message()};
    printed = *pages > 0;
    return std::nullopt;
}

// The skin folder the installation's registry names.
std::string SkinFolder(const course::CourseInstallation& installation)
{
    const auto key = Registry(installation.registryFile.string()).openKey(installation.registryKey);
    if (!key)
        return {};
    TShellConfig config;
    ReadInstallationFolders(*key, config);
    return config.skinFolder();
}

struct ReportRequest {
    std::string kind;
    std::filesystem::path folder;
    std::string userName;
    std::string courseId;
    QString pdf;
};

// The IDs of the assignment's sessions, in the order they were begun.
std::vector<int> SessionsOf(TTestSession& sessions, int assignmentId)
{
    std::vector<int> sessionIds;
    sessions.OnSession = [&](int id) { sessionIds.push_back(id); };
    sessions.ListSessions(assignmentId);
    sessions.OnSession = nullptr;
    return sessionIds;
}

// The answers of the current session when it is a finished test attempt.
std::optional<std::string> FinishedAnswers(TTestSession& sessions)
{
    const int type = sessions.GetTestType();
    auto answers = sessions.GetAnswers();
    if ((type != 1 && type != 2) || !answers || answers->empty())
        return std::nullopt;
    const auto header = ReadAnswersHeader(*answers);
    return header && header->Complete ? std::optional<std::string>(std::move(*answers)) : std::nullopt;
}

// The latest of the assignment's finished closed-book attempts that passed, graded as the exam
// analysis grades it (which then offers the certificate); none when no attempt passed.
std::optional<reports::PassedAttempt> LastPassedClosedBook(TTestSession& sessions, int assignmentId)
{
    std::optional<reports::PassedAttempt> passed;
    for (const int id : SessionsOf(sessions, assignmentId))
        if (sessions.OpenTestSession(id) && sessions.GetTestType() == 2 && FinishedAnswers(sessions) &&
            ScoreCounts(sessions.GetTaken(), sessions.GetRight()).passed)
            passed = reports::SessionAttempt(sessions);
    return passed;
}

// The user's last finished attempt at the test of the current assignment: its type and answers.
struct FinishedAttempt {
    int typeFlag = 0;
    std::string answers;
};

std::optional<FinishedAttempt> LastFinishedAttempt(TTestSession& sessions, int assignmentId)
{
    std::optional<FinishedAttempt> last;
    for (const int id : SessionsOf(sessions, assignmentId))
        if (sessions.OpenTestSession(id))
            if (auto answers = FinishedAnswers(sessions))
                last = FinishedAttempt{sessions.GetTestType(), std::move(*answers)};
    return last;
}

// Makes current the user's assignment of the course's test, its sessions found readable; the
// refusal when either cannot be had.
std::optional<Refusal> FindStudentSessions(const ReportRequest& request, ReportSources& sources, StudentCourse& student)
{
    Refusal refusal;
    const auto found = FindStudentCourse(sources, request.userName, request.courseId, refusal);
    if (!found)
        return refusal;
    if (sources.onTables())
        if (auto unreadable = UnreadableTable(sources.folder(), {"TestSess"}))
            return unreadable;
    student = *found;
    return std::nullopt;
}

std::optional<Refusal> Certificate(const ReportRequest& request, const course::CourseInstallation& installation,
                                   ReportSources& sources, bool& printed)
{
    StudentCourse student;
    if (auto refused = FindStudentSessions(request, sources, student))
        return refused;
    const auto passed = LastPassedClosedBook(sources.sessions(), sources.assignments().GetAssignmentId());
    if (!passed) {
        const int best = sources.assignments().GetBestPost();
        return Refusal{request.userName + " has not passed the closed-book test of course " + request.courseId +
                       " (best result " + (best > 0 ? std::to_string(best) + "%" : std::string("N/A")) + ")"};
    }
    const auto settings = reports::ReadCertificateSettings(installation.root);
    if (!settings.problems.empty())
        return Refusal{settings.problems.front()};
    auto picture = reports::CertificatePicture(settings.settings, SkinFolder(installation));
    if (!picture)
        return Refusal{picture.status().message()};
    bool original = false;
    if (sources.testing().OpenPrePostTest(student.testId, false, original) != 0)
        return Refusal{"the test " + student.testId + " cannot be opened"};
    reports::TCertificate certificate(reports::StudentName(sources.users(), student.userId),
                                      QString::fromStdString(sources.testing().GetOpenTitle()), *passed,
                                      settings.settings);
    if (!picture->isNull())
        certificate.setPicture(std::move(*picture));
    return WritePdf(certificate.report(), request.pdf, QStringLiteral("Certificate"), printed);
}

std::optional<Refusal> StudyGuide(const ReportRequest& request, ReportSources& sources, bool& printed)
{
    StudentCourse student;
    if (auto refused = FindStudentSessions(request, sources, student))
        return refused;
    const auto attempt = LastFinishedAttempt(sources.sessions(), sources.assignments().GetAssignmentId());
    if (!attempt)
        return Refusal{request.userName + " has not finished the test of course " + request.courseId};
    bool original = false;
    if (sources.testing().OpenPrePostTest(student.testId, attempt->typeFlag == 1, original) != 0)
        return Refusal{"the test " + student.testId + " cannot be opened"};
    auto questions = ResumeAnswers(sources.testing(), attempt->answers);
    if (!questions)
        return Refusal{"the last finished attempt cannot be read: " + questions.status().message()};
    reports::TStudyMaterial guide(sources.testing(), std::move(questions->Questions),
                                  reports::StudentName(sources.users(), student.userId), reports::ReferenceText);
    return WritePdf(guide.report(), request.pdf, QStringLiteral("Study Material"), printed);
}

std::optional<Refusal> StudentLog(const ReportRequest& request, const course::CourseInstallation& installation,
                                  ReportSources& sources, bool& printed)
{
    const auto passwords = installation.showPasswords ? reports::Passwords::Shown : reports::Passwords::Hidden;
    reports::StudentLogListing listing(sources.users(), sources.assignments(), sources.testing(), passwords);
    reports::RouteListingEvents(sources.assignments(), listing);
    reports::TStudentLog log(passwords);
    log.setSource(listing);
    // A log of thousands of pages is written by our own PDF writer, unless it holds text that only
    // Qt's can show.
    return WritePdf(log.report(), request.pdf, QStringLiteral("Student Log"), printed,
                    reports::PdfWriting::QuickWhereItCan);
}

int writeReport(const ReportRequest& request)
{
    const course::CourseInstallationResult found = course::FindCourseInstallation(request.folder);
    if (!found.installation)
        return fail(request.kind, found.error);
    const course::CourseInstallation& installation = *found.installation;
    // The report is printed from one state of the tables: the player's batch of writes ends first.
    // A server's changes are each a statement of their own, which the report sees whole or not at all.
    const bool onTables = installation.dataServer.empty();
    std::optional<TableReadLock> readLock;
    if (onTables) {
        readLock.emplace(installation.dataDir / "Users.dbf");
        if (const auto unreadable = UnreadableTable(installation.dataDir, {"Users", "Assign"}))
            return fail(request.kind, unreadable->message);
    }
    if (const auto unreadable = UnreadableTable(installation.dataDir, {"Courses", "gtest"}))
        return fail(request.kind, unreadable->message);
    auto sources = ReportSources::open(installation);
    if (!sources)
        return fail(request.kind, sources.status().message());
    bool printed = false;
    std::optional<Refusal> refused;
    if (request.kind == "certificate")
        refused = Certificate(request, installation, **sources, printed);
    else if (request.kind == "study-guide")
        refused = StudyGuide(request, **sources, printed);
    else
        refused = StudentLog(request, installation, **sources, printed);
    if (refused)
        return fail(request.kind, refused->message);
    if (!printed) {
        std::fprintf(stderr, "corvala-tool report %s: nothing to print (%s); no file written\n", request.kind.c_str(),
                     request.kind == "study-guide" ? "every question was answered right" : "no rows");
        return 0;
    }
    std::printf("%s written to %s\n", request.kind.c_str(), request.pdf.toStdString().c_str());
    return 0;
}

}  // namespace

int runReportCommand(CommandArguments arguments)
{
    return RunCommandLine(ReportSyntax, arguments, [](const CommandLine& line) {
        if (const auto problem = ActionProblem(line, {"certificate", "study-guide", "student-log"}))
            return RefuseCommandLine(ReportSyntax, *problem);
        ReportRequest request;
        request.kind = line.operands[0];
        if (const auto problem = OperandCountProblem(line, request.kind == "student-log" ? 2 : 4))
            return RefuseCommandLine(ReportSyntax, *problem);
        const auto pdf = line.value("--pdf");
        if (!pdf)
            return RefuseCommandLine(ReportSyntax, "--pdf OUT.pdf is missing");
        request.folder = line.operands[1];
        request.pdf = QString::fromLocal8Bit(*pdf);
        if (request.kind != "student-log") {
            request.userName = line.operands[2];
            request.courseId = line.operands[3];
        }
        return RunDrawingCommand([&] { return writeReport(request); });
    });
}

}  // namespace corvala::tool
