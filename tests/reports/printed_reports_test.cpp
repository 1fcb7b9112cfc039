// The study guide, the student log and the certificate on a real test bank, printed to PDF and
// read back with pdftotext.
#include "reports/certificate.h"
#include "reports/printed_reports.h"
#include "temp_folder.h"
#include "testing/t_testing.h"

#include <QPdfWriter>
#include <QProcess>

#include <gtest/gtest.h>

namespace corvala::reports {
namespace {

using testing::TempFolder;

struct Printed {
    int pages = 0;
    QString text;  // simplified
};

Printed PrintToPdf(BandReport& report, const TempFolder& folder)
{
    const QString pdf = QString::fromStdString((folder / "report.pdf").string());
    Printed printed;
    {
        // The writer is scoped so that its destructor finishes the file before pdftotext reads it;
        // reading it while the writer is alive could find the file incomplete.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        printed.pages = report.print(writer);
    }
    // A report that prints no pages skips pdftotext and leaves text empty, so tests expecting
    // nothing printed only check pages.
    if (printed.pages == 0)
        return printed;
    QProcess tool;
    // "-layout" keeps the columns of a row side by side on one line, and "-" sends the text to
    // standard output, which is read below.
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A timeout fails the test but still returns whatever output was read.
    EXPECT_TRUE(tool.waitForFinished(30000));
    // simplified() turns every run of whitespace, newlines included, into one space, so the
    // expected strings of the tests match across the page's line breaks.
    printed.text = QString::fromUtf8(tool.readAllStandardOutput()).simplified();
    return printed;
}

// A test of one question of every type: a true/false, a single choice whose right answer is the
// second, a multiple choice whose right answers are the first and third (ANSWER 5), and a
// simulation of two steps.
struct Bank {
    TempFolder folder;
    EngineContext context;
    // Members are built in declaration order, so folder and context already exist when bank is
    // made from them.
    TTesting bank{context, folder.path().string() + "/"};

    Bank()
    {
        // Created first, as the test is added with this subfolder as its location.
        std::filesystem::create_directories(folder / "tests");
        EXPECT_TRUE(bank.AddTest("SG100", "", "Spreadsheet Test", "SG100", "tests\\").ok());
        // OpenTest returns 0 on success, and the questions below are added to the opened test.
        EXPECT_EQ(bank.OpenTest("SG100"), 0);
        add(1, TrueFalseQuestion, "TRUE", {}, "A cell can hold a formula.", "Cells hold values.");
        add(2, SingleChoiceQuestion, "2", {"A1+B1", "=A1+B1", "SUM A1 B1"}, "Which formula adds?", "Formulas begin with =.");
        add(3, MultipleChoiceQuestion, "5", {"SUM", "Cell", "AVERAGE"}, "Which are functions?", "");
        add(4, SimulationQuestion, "", {"Click cell B6", "Type =SUM(B2:B5) and press Enter"}, "Put the total in B6.", "");
    }

    // Adds the question, then stores its choices as extras numbered from 1. ASSERT_TRUE in a void
    // helper only returns from add, so the constructor goes on to the next question after a
    // failure.
    void add(int num, int type, const std::string& answer, const std::vector<std::string>& answers,
             const std::string& question, const std::string& reference)
    {
        // The count of choices set just below is passed along with the question.
        const auto id = bank.AddTestQuestion(num, type, "", reference, "", answer, static_cast<int>(answers.size()),
                                             question, "Question " + std::to_string(num));
        ASSERT_TRUE(id);
        for (std::size_t i = 0; i < answers.size(); ++i)
            ASSERT_TRUE(bank.SetTestQuestionXtra(*id, static_cast<int>(i) + 1, answers[i]).ok());
    }

    // Numbers the entries from 1 in the order given, so entry i stands for question i. Only Num
    // and Correct are set.
    static std::vector<QuestionAnswer> attempt(std::initializer_list<bool> correct)
    {
        std::vector<QuestionAnswer> questions;
        int num = 0;
        for (const bool right : correct) {
            QuestionAnswer question;
            question.Num = ++num;
            question.Correct = right;
            questions.push_back(question);
        }
        return questions;
    }
};

TEST(StudyGuide, ListsTheMissedQuestionsWithTheirCorrectAnswersAndReferences)
{
    Bank bank;
    // The reference function receives each missed question's reference and returns it in capitals.
    // "FORMULAS BEGIN WITH =" among the expected strings shows that it was applied.
    TStudyMaterial guide(bank.bank, Bank::attempt({true, false, false, false}), QStringLiteral("Ann Lee"),
                         [](const std::string& reference) { return QString::fromStdString(reference).toUpper(); });
    const Printed printed = PrintToPdf(guide.report(), bank.folder);
    ASSERT_EQ(printed.pages, 1);
    const QString& text = printed.text;
    // Each expected string is checked on its own. The simulation's steps, printed on separate
    // lines, match with a single space because the text was simplified.
    for (const QString& expected :
         {QStringLiteral("Orvendale"), QStringLiteral("Study Material for: Ann Lee"), QStringLiteral("Spreadsheet Test"),
          QStringLiteral("Question: Which formula adds? Correct Answer: B: =A1+B1 References: FORMULAS BEGIN WITH =."),
          QStringLiteral("Question: Which are functions? Correct Answer: A: SUM C: AVERAGE References:"),
          QStringLiteral("Correct Answer: Click cell B6 Type =SUM(B2:B5) and press Enter")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\nin: " << text.toStdString();
    // The question answered right is left out.
    EXPECT_FALSE(text.contains(QStringLiteral("A cell can hold a formula."))) << text.toStdString();
}

TEST(StudyGuide, AnAttemptWithEveryAnswerRightPrintsNothing)
{
    Bank bank;
    // With every answer right, no page is printed.
    TStudyMaterial guide(bank.bank, Bank::attempt({true, true, true, true}), QStringLiteral("Ann Lee"), {});
    EXPECT_EQ(PrintToPdf(guide.report(), bank.folder).pages, 0);
}

TEST(StudyGuide, CorrectAnswersByType)
{
    Bank bank;
    struct Case {
        int num;
        QString lines;
    };
    for (const Case& c : {Case{1, QStringLiteral("TRUE")}, Case{2, QStringLiteral("B: =A1+B1")},
                          Case{3, QStringLiteral("A: SUM\nC: AVERAGE")},
                          Case{4, QStringLiteral("Click cell B6\nType =SUM(B2:B5) and press Enter")}}) {
        // CorrectAnswerLines reads the question the bank is on, so the bank moves to it first.
        // Expected lines are joined with "\n", one line per right choice or step.
        ASSERT_EQ(bank.bank.GoToTestQuestion(c.num), 0);
        EXPECT_EQ(CorrectAnswerLines(bank.bank), c.lines) << c.num;
    }
}

TEST(StudentLog, PrintsARowPerUserAndLeavesTheCourseColumnsOfAUserWithoutCourseEmpty)
{
    TempFolder folder;
    TStudentLog log;
    // The second row has only three fields, so its course, last and best columns stay empty and
    // the text ends right after the password.
    log.setRows({{"ann", "Ann Lee", "Secret", "Spreadsheets", "850", "900"}, {"bob", "Bob Roe", "Hidden"}});
    const Printed printed = PrintToPdf(log.report(), folder);
    ASSERT_EQ(printed.pages, 1);
    EXPECT_TRUE(printed.text.contains(QStringLiteral("Orvendale Student Log")));
    EXPECT_TRUE(printed.text.contains(
        QStringLiteral("UserName Name Password Course Last PostTest Best PostTest ann Ann Lee Secret Spreadsheets 850 900 bob "
                       "Bob Roe Hidden")))
        << printed.text.toStdString();

    // With no rows, the log prints no page, and the old report.pdf is not read again.
    log.setRows({});
    EXPECT_EQ(PrintToPdf(log.report(), folder).pages, 0);
}

// Rows made as they are asked for: "u001" and so on.
class MadeRows final : public StudentLogRows {
public:
    // made_ counts the rows given since the last restart; next() stops once it reaches count_.
    explicit MadeRows(int count) : count_(count) {}

    // Printing is expected to call this before reading rows, so every printing starts again at
    // u001.
    void restart() override { made_ = 0; }
    std::optional<QStringList> next() override
    {
        if (made_ >= count_)
            return std::nullopt;
        // Pads to three digits: the seventh row is numbered "007".
        const QString number = QStringLiteral("%1").arg(++made_, 3, 10, QChar('0'));
        return QStringList{"u" + number, "Student " + number, "pw" + number, "Spreadsheets", "80%", "90%"};
    }

private:
    int count_;
    int made_ = 0;
};

TEST(StudentLog, PrintsTheRowsOfASourceFromTheFirstEveryTime)
{
    TempFolder folder;
    // 70 rows fill three pages. They are printed twice to show that the second printing restarts
    // the source instead of finding it used up.
    MadeRows rows(70);
    TStudentLog log;
    log.setSource(rows);
    for (int printing = 1; printing <= 2; ++printing) {
        const Printed printed = PrintToPdf(log.report(), folder);
        EXPECT_EQ(printed.pages, 3) << "printing " << printing;
        // The first, a middle and the last row, each checked in both printings.
        for (const char* row : {"u001 Student 001 pw001", "u035 Student 035", "u070 Student 070 pw070"})
            EXPECT_TRUE(printed.text.contains(QString::fromLatin1(row))) << row << " in printing " << printing;
    }
}

TEST(Certificate, NamesTheStudentAndTheCourseWithoutTheMarker)
{
    struct Case {
        QString title;
        QString course;
    };
    // The marker is removed whatever its case, and the result is trimmed at both ends. Inside a
    // title, the spaces on both sides of the marker stay, so "Office ORVENDALE: Skills" gives
    // "Office  Skills" with two spaces.
    for (const Case& c : {Case{QStringLiteral("ORVENDALE:  Spreadsheet Basics"), QStringLiteral("Spreadsheet Basics")},
                          Case{QStringLiteral("Orvendale: Networks "), QStringLiteral("Networks")},
                          Case{QStringLiteral("Databases"), QStringLiteral("Databases")},
                          Case{QStringLiteral("Office ORVENDALE: Skills"), QStringLiteral("Office  Skills")}})
        EXPECT_EQ(CertificateCourse(c.title), c.course) << c.title.toStdString();

    TempFolder folder;
    TCertificate certificate(QStringLiteral("Ann Lee"), QStringLiteral("ORVENDALE:  Spreadsheet Basics"));
    // The certificate's picture is loaded before printing.
    EXPECT_FALSE(certificate.picture().isNull());
    const Printed printed = PrintToPdf(certificate.report(), folder);
    ASSERT_EQ(printed.pages, 1);
    for (const QString& expected : {QStringLiteral("Completion Award"), QStringLiteral("Orvendale Group"),
                                    QStringLiteral("Orvendale proudly presents this certificate to: Ann Lee"),
                                    QStringLiteral("Spreadsheet Basics"), QStringLiteral("Date")})
        EXPECT_TRUE(printed.text.contains(expected)) << expected.toStdString() << "\nin: " << printed.text.toStdString();
    // Only the course name is printed from the title; the marker is not.
    EXPECT_FALSE(printed.text.contains(QStringLiteral("ORVENDALE:")));
    // Printed again (a second copy from the preview), it is the same one page.
    EXPECT_EQ(PrintToPdf(certificate.report(), folder).pages, 1);
}

}  // namespace
}  // namespace corvala::reports
