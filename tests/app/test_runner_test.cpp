// The course test as a student takes it: the choice of test, questions of every type in order or
// shuffled, exhibits, hints and references, the word after each answer of an open-book test, the
// closed-book clock, and the attempt stored in its session; on a real installation with a test of
// its own, driven through the screens offscreen.
#include "platform/ini_file.h"
#include "aids/exhibit_form.h"
#include "aids/hint_form.h"
#include "aids/special_list_box.h"
#include "aids/steps_form.h"
#include "aids/rich_text_viewer.h"
#include "app/course_selection_screen.h"
#include "app/genesis_screen.h"
#include "app/login_screen.h"
#include "app/exam_analysis_screen.h"
#include "app/bookmark_screen.h"
#include "app/item_review_screen.h"
#include "app/main_form.h"
#include "app/notice_form.h"
#include "app/registration_screen.h"
#include "app/simulation_stage.h"
#include "app/test_screen.h"
#include "app/test_type_selection_screen.h"
#include "course_session.h"
#include "fake_dialogs.h"
#include "modal_watcher.h"
#include "simulation/player/demo_q_engine.h"
#include "simulation/player/simulation_picture_view.h"
#include "skins/image_button.h"
#include "store/assignments_table.h"
#include "store/users_table.h"
#include "testing/answer_row.h"
#include "testing/answers_memo.h"
#include "testing/bookmark_file.h"
#include "testing/bookmark_question.h"
#include "testing/exam_analysis_panel.h"
#include "testing/item_review_list.h"
#include "testing/question_area.h"
#include "testing/report_popup.h"
#include "testing/test_sessions_table.h"
#include "testing/t_testing.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace corvala {
namespace {

using testing::DemoFolder;
using testing::FakeDialogs;
using testing::FakeDisplay;
using testing::FakePower;
using testing::ModalWatcher;

// A one-clip course whose test has one question of every type: a true/false question with a
// hint and a reference, a single choice with an exhibit, a multiple choice, and a simulation
// whose first screen leads to its last on a click into its top-left corner.
const char* QuizCourse = R"({
  "id": "8", "title": "Quiz Course", "testId": "QZ800", "testTitle": "Quiz Course Test",
  "folder": "quiz", "introduction": {"file": "qzintro", "seconds": 1},
  "glossary": [],
  "pages": [{"title": "Only", "buttons": [
      {"title": "One", "clips": [{"title": "Framed", "type": 257, "file": "qz01", "seconds": 1}]}]}],
  "test": {"questions": [
    {"type": "trueFalse", "question": "A cell can hold a formula.", "answer": true,
     "hint": "Look at the formula bar.", "reference": "{\\rtf1\\ansi {\\b Cells} hold values.}"},
    {"type": "single", "title": "Adding", "question": "Which formula adds A1 and B1?",
     "answers": ["A1+B1", "=A1+B1", "SUM A1 B1"], "answer": 2, "exhibit": "grid.png"},
    {"type": "multiple", "title": "Functions", "question": "Which are functions?",
     "answers": ["SUM", "Cell", "AVERAGE"], "answer": [1, 3]},
    {"type": "simulation", "title": "Try it", "question": "Click the corner.", "answers": ["Click the corner"],
     "simulation": "corner.json"}],
   "openBook": "same"}
})";

const char* CornerSimulation = R"({"version": "0x0110", "frames": [
  {"picture": "one.png", "zones": [{"Kind": 3, "TargetFrame": 2, "Points": [[0, 0], [40, 30]]}]},
  {"picture": "two.png", "zones": [{"Kind": 3, "TargetFrame": 2, "Points": [[0, 0], [4, 4]]}]}]})";

constexpr int QuestionCount = 4;

struct TestRunner : ::testing::Test {
    DemoFolder demo;
    FakeDialogs dialogs;
    FakeDisplay display;
    FakePower power;
    std::unique_ptr<TForm1> form;

    TestRunner()
    {
        for (const auto& [name, shade] : {std::pair{"one.png", Qt::white}, std::pair{"two.png", Qt::gray}}) {
            QImage picture(160, 120, QImage::Format_RGB32);
            picture.fill(shade);
            EXPECT_TRUE(picture.save(QString::fromStdString((demo / name).string())));
        }
        QImage grid(60, 40, QImage::Format_RGB32);
        grid.fill(Qt::darkGreen);
        EXPECT_TRUE(grid.save(QString::fromStdString((demo / "grid.png").string())));
        std::ofstream(demo / "corner.json") << CornerSimulation;
        const auto description = demo / "quiz.json";
        std::ofstream(description) << QuizCourse;
        testing::BuildCourse(demo, description);
    }

    // Signs Ann up or in, opens the course (the quiz course unless told) and goes on from its
    // introduction to the movie pages.
    void openCourse(const QString& title = QStringLiteral("Quiz Course"))
    {
        form = testing::StartPlayer(demo, dialogs, display, power);
        testing::OpenCourseAsAnn(*form, title);
    }

    // From the movie pages through the choice of test to its first question.
    void startTest(bool closedBook, bool shuffled = false)
    {
        form->TestField->click();
        ASSERT_EQ(form->CurrentScreen(), TScreenKind::skTestTypeSelection);
        TestTypeSelectionScreen& choice = form->TestTypeSelection();
        choice.chkRandom->setChecked(shuffled);
        (closedBook ? choice.btnClosedBook : choice.btnOpenbook)->click();
        ASSERT_EQ(form->CurrentScreen(), TScreenKind::skTest);
    }

    TestScreen& test() { return form->Test(); }

    QStringList reviewTexts()
    {
        QStringList texts;
        const TItemReviewListBox& lines = *form->ItemReview().ItemReviewListBox;
        for (int line = 0; line < lines.count(); ++line)
            texts << lines.item(line)->text();
        return texts;
    }
    QuestionArea& area() { return *test().TestScrollBox; }
    const QuestionAnswer& current() { return test().Run().Current(); }

    void choose(int row) { area().Row(row).activeBox()->click(); }

    // A closed-book attempt with the first question answered, taken past its last question to
    // the item review.
    void reachTheItemReview()
    {
        ASSERT_NO_FATAL_FAILURE(startTest(true));
        choose(0);
        for (int question = 0; question < QuestionCount; ++question)
            test().btnRight->click();
        ASSERT_EQ(form->CurrentScreen(), TScreenKind::skItemReview);
    }

    // Performs the simulation question: a click into the corner that leads to its last screen.
    void performSimulation(bool right)
    {
        TTXDemoQEngine& player = form->Simulations().TXDemoQEngine1();
        ASSERT_TRUE(player.isVisible());
        const int position = test().Run().Position();
        QTest::mouseClick(player.GIFImage1, Qt::LeftButton, {}, right ? QPoint(10, 10) : QPoint(150, 110));
        ASSERT_TRUE(QTest::qWaitFor([&] { return test().Run().Position() != position || !test().TestInProgress(); }));
    }

    // The attempt stored in the session that Ann's test assignment names, read as another
    // program would.
    struct StoredSession {
        int typeFlag = 0;
        int right = -1;
        StoredAttempt attempt;
        int lastPost = -1;
        int bestPost = -1;
    };
    StoredSession storedSession()
    {
        EngineContext context;
        UsersTable users(context, (demo / "data/").string());
        AssignmentsTable assignments(context, (demo / "data/").string());
        TestSessionsTable sessions(context, (demo / "data/").string());
        StoredSession stored;
        if (!assignments.GoToAssignment(users.UserbyName("Ann"), "QZ800"))
            return stored;
        stored.lastPost = assignments.GetLastPost();
        stored.bestPost = assignments.GetBestPost();
        if (!sessions.OpenTestSession(assignments.GetLastActive()))
            return stored;
        stored.typeFlag = sessions.GetTestType();
        stored.right = sessions.GetRight();
        const auto answers = sessions.GetAnswers();
        EXPECT_TRUE(answers.ok()) << answers.status().message();
        if (answers.ok() && !answers->empty()) {
            const auto attempt = ReadAnswers(*answers);
            EXPECT_TRUE(attempt.ok()) << attempt.status().message();
            if (attempt.ok())
                stored.attempt = *attempt;
        }
        return stored;
    }
};

TEST_F(TestRunner, AClosedBookTestRunsInOrderAgainstTheClockAndStoresEveryAnswer)
{
    ASSERT_NO_FATAL_FAILURE(openCourse());
    ASSERT_NO_FATAL_FAILURE(startTest(true));
    ModalWatcher watcher;

    // Two minutes a question; no help of any kind.
    EXPECT_EQ(test().lblTime->text(), QStringLiteral("00:08:00"));
    EXPECT_TRUE(test().lblTime->isVisible());
    EXPECT_EQ(test().lblQuestionNum->text(), QStringLiteral("Question 1 of 4"));
    EXPECT_FALSE(test().btnLeft->isVisible());
    EXPECT_FALSE(test().btnHint->isVisible());
    EXPECT_FALSE(test().btnReference->isVisible());
    ASSERT_EQ(area().RowsInUse(), 2);
    EXPECT_EQ(area().Row(0).text(), QStringLiteral("True"));

    choose(1);  // False: wrong
    test().btnRight->click();
    EXPECT_EQ(current().Num, 2);
    EXPECT_TRUE(test().btnLeft->isVisible());
    EXPECT_TRUE(test().btnExhibit->isVisible());
    ASSERT_EQ(area().RowsInUse(), 3);
    choose(1);  // =A1+B1: right
    test().btnMarkClick();
    test().btnRight->click();
    ASSERT_EQ(area().RowsInUse(), 3);
    area().Row(0).activeBox()->click();
    area().Row(2).activeBox()->click();
    // Back and forth: the choices come back checked, the mark with its question.
    test().btnLeft->click();
    EXPECT_TRUE(area().Row(1).checked());
    EXPECT_EQ(test().btnMark->property("tag").toInt(), 0);
    test().btnRight->click();
    EXPECT_EQ(area().CheckedRows(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(test().btnMark->property("tag").toInt(), 1);
    test().btnRight->click();

    // The simulation question: the player answers it, and the last question leads out.
    EXPECT_EQ(current().QuestionType, SimulationQuestion);
    EXPECT_EQ(area().RowsInUse(), 0);
    EXPECT_FALSE(test().btnExhibit->isVisible());
    ASSERT_NO_FATAL_FAILURE(performSimulation(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->CurrentScreen() == TScreenKind::skItemReview; }));
    // No word after an answer in a closed-book test.
    EXPECT_TRUE(watcher.seen.empty());

    // The review lists every answer; a closed-book test points out no wrong one.
    EXPECT_EQ(reviewTexts(), (QStringList{"1:   False", "2:   B", "3:   AC", "4:   Demonstrate"}));
    TItemReviewListBox& lines = *form->ItemReview().ItemReviewListBox;
    EXPECT_EQ(lines.Flags(0), ReviewWrong);
    EXPECT_EQ(lines.Flags(1), ReviewCorrect | ReviewMarked);
    form->ItemReview().btnRevEnd->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skExamAnalysis);
    // Four questions: three required, 750 points to pass; three right pass.
    const ExamAnalysisPanel& analysis = form->ExamAnalysis().Panel();
    EXPECT_EQ(analysis.PassingScore->text(), QStringLiteral("Passing Score: 750"));
    EXPECT_EQ(analysis.YourScoreTotal->text(), QStringLiteral("Your Score: 750"));
    EXPECT_EQ(analysis.Grade->text(), QStringLiteral("GRADE: PASS"));
    EXPECT_TRUE(analysis.certificateOffered());

    // The study guide lists the question missed, with its reference as the reader shows it; the
    // certificate names Ann and the course, with the centre's issuer, the day of the attempt and
    // its score, as the installation's settings ask. Each is printed from its preview.
    ASSERT_TRUE(IniFile((demo / "install.ini").string())
                    .writeStrings("Certificate", {{"Issuer", "Northfield Learning Centre"},
                                                  {"Date", "Passed"},
                                                  {"ShowScore", "Yes"}}));
    dialogs.shown.clear();
    analysis.btnPrintStudyGuide->click();
    analysis.btnPrintCertificate->click();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    const auto& guide = dialogs.shown[0];
    EXPECT_EQ(guide.kind, QStringLiteral("preview"));
    EXPECT_EQ(guide.title, QStringLiteral("Study Material"));
    EXPECT_EQ(guide.pages, 1);
    EXPECT_TRUE(guide.text.contains(QStringLiteral("Study Material for: Ann Lee"))) << guide.text.toStdString();
    EXPECT_TRUE(guide.text.contains(QStringLiteral(
        "Question: A cell can hold a formula. Correct Answer: TRUE References: Cells hold values.")))
        << guide.text.toStdString();
    EXPECT_FALSE(guide.text.contains(QStringLiteral("Which formula adds")));
    const auto& certificate = dialogs.shown[1];
    EXPECT_EQ(certificate.title, QStringLiteral("Certificate"));
    EXPECT_EQ(certificate.pages, 1);
    EXPECT_TRUE(certificate.text.contains(QStringLiteral("Ann Lee")) &&
                certificate.text.contains(QStringLiteral("Quiz Course Test")))
        << certificate.text.toStdString();
    for (const QString& expected : {QStringLiteral("Northfield Learning Centre"), QStringLiteral("750 of 1000"),
                                    QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)})
        EXPECT_TRUE(certificate.text.contains(expected)) << expected.toStdString() << " in " << certificate.text.toStdString();

    form->ExamAnalysis().btnMain->click();
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skMoviePage);

    const StoredSession stored = storedSession();
    EXPECT_EQ(stored.typeFlag, ClosedBookSession);
    EXPECT_EQ(stored.right, 3);
    EXPECT_TRUE(stored.attempt.Complete);
    EXPECT_EQ(stored.attempt.Position, -1);
    ASSERT_EQ(stored.attempt.Answers.size(), static_cast<std::size_t>(QuestionCount));
    const std::vector<std::int32_t> responses{1, 2, 5, 0};
    const std::vector<bool> correct{false, true, true, true};
    for (std::size_t i = 0; i < responses.size(); ++i) {
        EXPECT_TRUE(stored.attempt.Answers[i].Answered) << i;
        EXPECT_EQ(stored.attempt.Answers[i].Response, responses[i]) << i;
        EXPECT_EQ(stored.attempt.Answers[i].Correct, correct[i]) << i;
    }
    EXPECT_TRUE(stored.attempt.Answers[1].Marked);
    EXPECT_EQ(stored.lastPost, 75);
    EXPECT_EQ(stored.bestPost, 75);
}

TEST_F(TestRunner, AnOpenBookTestOffersHintsReferencesExhibitsAndAWordAfterEachAnswer)
{
    ASSERT_NO_FATAL_FAILURE(openCourse());
    const StoredSession before = storedSession();
    ASSERT_NO_FATAL_FAILURE(startTest(false, true));
    ModalWatcher watcher;

    // Shuffled: every question once.
    std::vector<int> numbers;
    for (const QuestionAnswer& entry : test().Run().Questions())
        numbers.push_back(entry.Num);
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(test().lblTime->isVisible());
    test().btnTReport->click();
    TReportPopup& report = test().ReportPopup();
    EXPECT_TRUE(report.isVisible());
    EXPECT_EQ(report.Remaining->text(), QStringLiteral("4"));
    EXPECT_EQ(report.Percentage->text(), QStringLiteral("0"));
    test().btnTReport->click();
    EXPECT_FALSE(report.isVisible());

    // Walk to each question in turn through Next, answering the choice questions right.
    for (int shown = 0; shown < QuestionCount; ++shown) {
        const QuestionAnswer& entry = current();
        switch (entry.Num) {
        case 1:
            ASSERT_TRUE(test().btnHint->isVisible());
            ASSERT_TRUE(test().btnReference->isVisible());
            test().btnHint->click();
            EXPECT_TRUE(test().HintForm().isVisible());
            EXPECT_EQ(test().HintForm().Hint->toPlainText(), QStringLiteral("Look at the formula bar."));
            test().btnHint->click();
            EXPECT_FALSE(test().HintForm().isVisible());
            test().btnReference->click();
            EXPECT_EQ(test().RefForm().Help->toPlainText(), QStringLiteral("Cells hold values."));
            choose(0);
            break;
        case 2:
            EXPECT_FALSE(test().btnHint->isVisible());
            ASSERT_TRUE(test().btnExhibit->isVisible());
            test().btnExhibit->click();
            EXPECT_TRUE(test().ExibitForm().isVisible());
            EXPECT_TRUE(test().ExibitForm().hasPicture());
            EXPECT_EQ(test().ExibitForm().GIFImage1->pixmap().size(), QSize(60, 40));
            choose(1);
            break;
        case 3:
            area().Row(0).activeBox()->click();
            area().Row(2).activeBox()->click();
            break;
        default:
            break;
        }
        if (entry.QuestionType == SimulationQuestion) {
            ASSERT_TRUE(test().btnSteps->isVisible());
            test().btnSteps->click();
            EXPECT_TRUE(test().Steps().isVisible());
            EXPECT_EQ(test().Steps().ListBox1->count(), 2);
            EXPECT_TRUE(test().Steps().ListBox1->item(0)->text().contains(QStringLiteral("Click the corner")));
            ASSERT_NO_FATAL_FAILURE(performSimulation(false));
        } else {
            test().btnRight->click();
        }
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->CurrentScreen() == TScreenKind::skItemReview; }));
    // Each answered question was followed by its word: three right, the simulation wrong.
    ASSERT_EQ(watcher.seen.size(), static_cast<std::size_t>(QuestionCount));
    for (const auto& seen : watcher.seen)
        EXPECT_EQ(seen.className, QStringLiteral("corvala::TInfoForm"));
    EXPECT_FALSE(test().HintForm().isVisible());
    EXPECT_FALSE(test().ExibitForm().isVisible());
    EXPECT_FALSE(test().Steps().isVisible());
    // The open-book review points out the wrong simulation.
    TItemReviewListBox& lines = *form->ItemReview().ItemReviewListBox;
    for (int line = 0; line < lines.count(); ++line) {
        const ReviewLine shown{std::string(), lines.Flags(line)};
        EXPECT_EQ(lines.item(line)->text().endsWith(QStringLiteral("Demonstrate")), shown.ShowsWrong()) << line;
    }
    form->ItemReview().btnRevEnd->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skExamAnalysis);
    // Three of four pass, but an open-book test offers no certificate.
    EXPECT_EQ(form->ExamAnalysis().Panel().Grade->text(), QStringLiteral("GRADE: PASS"));
    EXPECT_FALSE(form->ExamAnalysis().Panel().certificateOffered());

    const StoredSession stored = storedSession();
    EXPECT_EQ(stored.typeFlag, OpenBookSession);
    EXPECT_EQ(stored.right, 3);
    EXPECT_TRUE(stored.attempt.Complete);
    // An open-book attempt leaves the post-test results alone.
    EXPECT_EQ(stored.lastPost, before.lastPost);
    EXPECT_EQ(stored.bestPost, before.bestPost);
}

TEST_F(TestRunner, WhenTheTimeRunsOutTheAnswerOnScreenIsNotCountedAndTheAttemptIsStored)
{
    ASSERT_NO_FATAL_FAILURE(openCourse());
    auto now = std::chrono::steady_clock::now();
    form->Test().Now = [&now] { return now; };
    ASSERT_NO_FATAL_FAILURE(startTest(true));
    ModalWatcher watcher;

    choose(0);  // right
    test().btnRight->click();
    now += std::chrono::minutes(7) + std::chrono::seconds(58);
    test().Timer2Timer();
    EXPECT_EQ(test().lblTime->text(), QStringLiteral("00:00:02"));
    choose(1);  // right, but too late
    now += std::chrono::seconds(3);
    test().Timer2Timer();
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skExamAnalysis);
    ASSERT_FALSE(watcher.seen.empty());
    EXPECT_TRUE(watcher.seen.front().labels.contains(QStringLiteral("Time is up!")));

    const StoredSession stored = storedSession();
    EXPECT_TRUE(stored.attempt.Complete);
    EXPECT_EQ(stored.right, 1);
    ASSERT_EQ(stored.attempt.Answers.size(), static_cast<std::size_t>(QuestionCount));
    EXPECT_FALSE(stored.attempt.Answers[1].Answered);
}

TEST_F(TestRunner, LeavingByTheMainButtonOrEndingTheProgramStoresTheAttemptAsFinished)
{
    ASSERT_NO_FATAL_FAILURE(openCourse());
    ASSERT_NO_FATAL_FAILURE(startTest(true));
    choose(0);
    {
        // No bookmark: the attempt is over.
        ModalWatcher watcher;
        watcher.then([](QDialog& question) { dynamic_cast<TBookmarkTest&>(question).btnNo->click(); });
        test().btnMain->click();
        ASSERT_EQ(watcher.seen.size(), 1u);
        EXPECT_EQ(watcher.seen[0].className, QStringLiteral("corvala::TBookmarkTest"));
    }
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skMoviePage);
    StoredSession stored = storedSession();
    EXPECT_TRUE(stored.attempt.Complete);
    EXPECT_EQ(stored.right, 1);
    // The unanswered questions count as wrong: one of four.
    EXPECT_EQ(stored.lastPost, 25);
    EXPECT_FALSE(test().TestInProgress());

    // A second closed-book attempt, cut short by the end of the program: stored as finished,
    // and its result counts.
    ASSERT_NO_FATAL_FAILURE(startTest(true));
    choose(0);
    test().btnRight->click();
    choose(1);
    test().btnRight->click();
    form.reset();
    stored = storedSession();
    EXPECT_EQ(stored.typeFlag, ClosedBookSession);
    EXPECT_TRUE(stored.attempt.Complete);
    EXPECT_EQ(stored.right, 2);
    EXPECT_EQ(stored.lastPost, 50);
    EXPECT_EQ(stored.bestPost, 50);
}

TEST_F(TestRunner, EscapeOnTheChoiceOfTestGoesBackToTheMoviePages)
{
    ASSERT_NO_FATAL_FAILURE(openCourse());
    TestTypeSelectionScreen& choice = form->TestTypeSelection();
    for (QWidget* focused : std::initializer_list<QWidget*>{choice.btnOpenbook, choice.btnClosedBook, choice.chkRandom}) {
        form->TestField->click();
        ASSERT_EQ(form->CurrentScreen(), TScreenKind::skTestTypeSelection);
        QTest::keyClick(focused, Qt::Key_Escape);
        EXPECT_EQ(form->CurrentScreen(), TScreenKind::skMoviePage) << focused->objectName().toStdString();
    }
}

// A closed-book test from the keyboard alone: the focus starts on the first answer, Space or the
// arrows choose, Enter goes on, the Alt keys of the buttons move back and forth and leave, and Enter
// on the bookmark question keeps the bookmark.
TEST_F(TestRunner, TheKeyboardAnswersGoesOnAndLeavesWithABookmark)
{
    ASSERT_NO_FATAL_FAILURE(openCourse());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_NO_FATAL_FAILURE(startTest(true));
    const auto focused = [] { return QApplication::focusWidget(); };
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused(), area().Row(0).activeBox());
    QTest::keyClick(focused(), Qt::Key_Space);
    EXPECT_TRUE(area().Row(0).checked());
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(current().Num, 2);
    EXPECT_EQ(focused(), area().Row(0).activeBox()) << "each question starts at its first answer";
    // The arrow keys move through one-choice answers.
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(focused(), area().Row(1).activeBox());
    QTest::keyClick(focused(), Qt::Key_Space);
    EXPECT_TRUE(area().Row(1).checked());
    // A button's key presses it as a click would, shown for a moment.
    const auto reaches = [this](int question) { return QTest::qWaitFor([&] { return current().Num == question; }); };
    QTest::keyClick(focused(), Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(reaches(1));
    EXPECT_TRUE(area().Row(0).checked());
    QTest::keyClick(focused(), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(reaches(2));
    QTest::keyClick(focused(), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(reaches(3));
    EXPECT_EQ(test().Run().Questions()[1].Response, 2);
    {
        ModalWatcher watcher;
        watcher.then([](QDialog& question) {
            ASSERT_NE(question.focusWidget(), nullptr);
            QTest::keyClick(question.focusWidget(), Qt::Key_Return);
        });
        QTest::keyClick(focused(), Qt::Key_M, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([this] { return form->CurrentScreen() == TScreenKind::skMoviePage; }));
        EXPECT_EQ(watcher.seen.size(), 1u);
    }
    const StoredSession stored = storedSession();
    EXPECT_FALSE(stored.attempt.Complete);
    EXPECT_EQ(stored.attempt.Position, 2);
}

TEST_F(TestRunner, EscapeOnTheBookmarkQuestionGoesBackToTheQuestionAndStoresNothing)
{
    ASSERT_NO_FATAL_FAILURE(openCourse());
    ASSERT_NO_FATAL_FAILURE(startTest(true));
    choose(0);
    const StoredSession before = storedSession();
    {
        ModalWatcher watcher;
        watcher.then([](QDialog& question) { QTest::keyClick(&question, Qt::Key_Escape); });
        test().btnMain->click();
        ASSERT_EQ(watcher.seen.size(), 1u);
    }
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skTest);
    EXPECT_TRUE(test().TestInProgress());
    EXPECT_TRUE(test().Timer2.isActive());
    EXPECT_EQ(current().Num, 1);
    const StoredSession after = storedSession();
    EXPECT_FALSE(after.attempt.Complete);
    EXPECT_EQ(after.lastPost, before.lastPost);
    EXPECT_FALSE(form->Session().HasBookMark);
}

// Back from the item review, the attempt is still running: leaving it asks for a bookmark and
// stores what the student chose.
TEST_F(TestRunner, AnAttemptTakenUpAgainFromTheItemReviewIsStoredWhenTheStudentLeaves)
{
    struct Case {
        const char* name;
        bool throughIncomplete;
        bool keepBookmark;
    };
    // A bookmark would be offered at the next visit: it comes last.
    for (const Case& leaving : {Case{"the unanswered ones, finished", true, false},
                                Case{"one question, bookmarked", false, true}}) {
        SCOPED_TRACE(leaving.name);
        form.reset();
        ASSERT_NO_FATAL_FAILURE(openCourse());
        ASSERT_NO_FATAL_FAILURE(reachTheItemReview());
        ItemReviewScreen& review = form->ItemReview();
        if (leaving.throughIncomplete) {
            review.btnReviewIncomplete->click();
        } else {
            review.edtReviewItem->setValue(2);
            review.btnReview->click();
        }
        ASSERT_EQ(form->CurrentScreen(), TScreenKind::skTest);
        ASSERT_EQ(current().Num, 2);
        EXPECT_TRUE(test().TestInProgress());
        choose(1);
        {
            ModalWatcher watcher;
            watcher.then([&](QDialog& question) {
                auto& bookmark = dynamic_cast<TBookmarkTest&>(question);
                (leaving.keepBookmark ? bookmark.btnYes : bookmark.btnNo)->click();
            });
            test().btnMain->click();
            ASSERT_EQ(watcher.seen.size(), 1u);
        }
        ASSERT_EQ(form->CurrentScreen(), TScreenKind::skMoviePage);
        const StoredSession stored = storedSession();
        EXPECT_EQ(stored.attempt.Complete, !leaving.keepBookmark);
        EXPECT_EQ(stored.right, 2);
        // A closed-book attempt counts, bookmarked or not: two of four.
        EXPECT_EQ(stored.lastPost, 50);
        EXPECT_EQ(form->Session().HasBookMark, leaving.keepBookmark);
    }
}

TEST_F(TestRunner, ABookmarkedAttemptIsOfferedAtTheNextVisitAndGoesOnWhereItStopped)
{
    ASSERT_NO_FATAL_FAILURE(openCourse());
    ASSERT_NO_FATAL_FAILURE(startTest(true));
    choose(1);  // wrong
    test().btnRight->click();
    choose(1);  // right
    test().btnRight->click();
    {
        ModalWatcher watcher;
        watcher.then([](QDialog& question) { dynamic_cast<TBookmarkTest&>(question).btnYes->click(); });
        test().btnMain->click();
    }
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skMoviePage);
    StoredSession stored = storedSession();
    EXPECT_FALSE(stored.attempt.Complete);
    EXPECT_EQ(stored.attempt.Position, 2);
    // A closed-book bookmark counts: one of four right.
    EXPECT_EQ(stored.lastPost, 25);
    const int ann = form->Session().CurrentUserId.value_or(0);
    std::string problem;
    EXPECT_EQ(ReadBookmarkInfo(demo / "NSTInf.ini", ann, "8", &problem), (BookmarkInfo{true, true}));
    EXPECT_EQ(problem, "");

    // The next visit offers it, and it goes on at the third question with the answers given and
    // the whole time again.
    form.reset();
    ASSERT_NO_FATAL_FAILURE(openCourse());
    form->TestField->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skBookmark);
    form->Bookmark().btnYes->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skTest);
    EXPECT_FALSE(form->Session().HasBookMark);
    EXPECT_TRUE(test().ClosedBook());
    EXPECT_EQ(current().Num, 3);
    EXPECT_EQ(test().Run().Questions()[1].Response, 2);
    EXPECT_EQ(test().lblTime->text(), QStringLiteral("00:08:00"));
    test().btnLeft->click();
    EXPECT_TRUE(area().Row(1).checked());
    // The resumed session receives the rest.
    for (int question = 2; question <= QuestionCount; ++question)
        test().btnRight->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skItemReview);
    form->ItemReview().btnRevEnd->click();
    stored = storedSession();
    EXPECT_TRUE(stored.attempt.Complete);
    EXPECT_EQ(stored.right, 1);
}

TEST_F(TestRunner, AnOpenBookBookmarkKeepsItsTablesAndADamagedBookmarkFileStartsAfresh)
{
    ASSERT_NO_FATAL_FAILURE(openCourse());
    ASSERT_NO_FATAL_FAILURE(startTest(false));
    {
        ModalWatcher watcher;
        watcher.then([](QDialog& question) { dynamic_cast<TBookmarkTest&>(question).btnYes->click(); });
        test().btnMain->click();
    }
    const int ann = form->Session().CurrentUserId.value_or(0);
    std::string problem;
    // The open-book attempt ran on the test's "Q" tables.
    EXPECT_EQ(ReadBookmarkInfo(demo / "NSTInf.ini", ann, "8", &problem), (BookmarkInfo{true, false}));
    // The student declines it and chooses again.
    form->TestField->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skBookmark);
    form->Bookmark().btnNo->click();
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skTestTypeSelection);
    form.reset();

    std::ofstream(demo / "NSTInf.ini", std::ios::binary | std::ios::trunc) << std::string("\0\x01\xff garbled\0", 12);
    ModalWatcher watcher;
    ASSERT_NO_FATAL_FAILURE(openCourse());
    ASSERT_FALSE(watcher.seen.empty());
    EXPECT_EQ(watcher.seen.back().className, QStringLiteral("corvala::TNoticeForm"));
    EXPECT_FALSE(form->Session().HasBookMark);
    form->TestField->click();
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skTestTypeSelection);
}

TEST_F(TestRunner, ABookmarkWhoseQuestionIsGoneIsNotResumedAndATestWithoutQuestionsIsNotStarted)
{
    ASSERT_NO_FATAL_FAILURE(openCourse());
    ASSERT_NO_FATAL_FAILURE(startTest(true));
    {
        ModalWatcher watcher;
        watcher.then([](QDialog& question) { dynamic_cast<TBookmarkTest&>(question).btnYes->click(); });
        test().btnMain->click();
    }
    form.reset();
    {
        // The author takes the third question out of the test.
        EngineContext context;
        TTesting bank(context, (demo / "data/").string());
        ASSERT_EQ(bank.OpenTest("QZ800"), 0);
        ASSERT_TRUE(bank.DeleteTestQuestion(3).ok());
    }
    ASSERT_NO_FATAL_FAILURE(openCourse());
    form->TestField->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skBookmark);
    {
        ModalWatcher watcher;
        form->Bookmark().btnYes->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->CurrentScreen() == TScreenKind::skTestTypeSelection; }));
        ASSERT_EQ(watcher.seen.size(), 1u);
        EXPECT_TRUE(watcher.seen[0].labels.join(' ').contains(QStringLiteral("cannot be continued")))
            << watcher.seen[0].labels.join('|').toStdString();
    }
    EXPECT_FALSE(test().TestInProgress());

    // A course whose test has no questions yet.
    form.reset();
    const auto description = demo / "empty.json";
    std::ofstream(description) << R"({"id": "7", "title": "Empty Course", "testId": "EM700", "testTitle": "Empty Test",
      "folder": "empty", "introduction": {"file": "emintro", "seconds": 1}, "glossary": [],
      "pages": [{"title": "Only", "buttons": [{"title": "One", "clips": [
        {"title": "Framed", "type": 257, "file": "em01", "seconds": 1}]}]}]})";
    testing::BuildCourse(demo, description);
    ASSERT_NO_FATAL_FAILURE(openCourse(QStringLiteral("Empty Course")));
    ModalWatcher watcher;
    form->TestField->click();
    form->TestTypeSelection().btnClosedBook->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->CurrentScreen() == TScreenKind::skMoviePage; }));
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_TRUE(watcher.seen[0].labels.contains(QStringLiteral("The course test has no questions yet.")));
}

TEST_F(TestRunner, TheItemReviewLeadsBackToOneQuestionOrThroughTheUnansweredOnes)
{
    ASSERT_NO_FATAL_FAILURE(openCourse());
    ASSERT_NO_FATAL_FAILURE(reachTheItemReview());
    ItemReviewScreen& review = form->ItemReview();
    EXPECT_EQ(reviewTexts(), (QStringList{"1:   True", "2:   Incomplete", "3:   Incomplete", "4:   Incomplete"}));
    // The clock goes on over the review.
    EXPECT_TRUE(test().Timer2.isActive());

    // One question: the third line, then back by the item review button.
    review.ItemReviewListBox->setCurrentRow(2);
    review.ItemReviewListBoxClick();
    EXPECT_EQ(review.edtReviewItem->value(), 3);
    review.btnReview->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skTest);
    EXPECT_EQ(current().Num, 3);
    EXPECT_TRUE(test().btnItemReview->isVisible());
    area().Row(1).activeBox()->click();
    test().btnItemReview->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skItemReview);
    EXPECT_EQ(reviewTexts()[2], QStringLiteral("3:   B"));

    // The unanswered ones, in turn, and past the last of them back to the review.
    review.btnReviewIncomplete->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skTest);
    EXPECT_EQ(current().Num, 2);
    EXPECT_FALSE(test().btnLeft->isVisible());
    test().btnRight->click();
    EXPECT_EQ(current().Num, 4);
    EXPECT_TRUE(test().btnLeft->isVisible());
    test().btnLeft->click();
    EXPECT_EQ(current().Num, 2);
    choose(1);
    test().btnRight->click();
    test().btnRight->click();
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skItemReview);
    EXPECT_TRUE(form->IncompleteItems().empty());
    EXPECT_EQ(reviewTexts(), (QStringList{"1:   True", "2:   B", "3:   B", "4:   Incomplete"}));

    // With every question answered the button has nothing to do.
    review.edtReviewItem->setValue(4);
    review.btnReview->click();
    ASSERT_NO_FATAL_FAILURE(performSimulation(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->CurrentScreen() == TScreenKind::skItemReview; }));
    review.btnReviewIncomplete->click();
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skItemReview);
}

}  // namespace
}  // namespace corvala
