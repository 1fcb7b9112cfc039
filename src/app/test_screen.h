#pragma once

#include "on_demand.h"
#include "screen.h"

#include "testing/test_run.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

class QLabel;

namespace corvala {

class ImageButton;
class QuestionArea;
class TExibitForm;
class TForm1;
class THintForm;
class TRefForm;
class TReportPopup;
class TSteps;

// The course test: the student answers its questions one after another, open-book with hints,
// references and a word after each answer, or closed-book against the clock. The screen keeps
// the attempt from its first question to its end, and stores it in the attempt's session.
class TestScreen : public QObject, public Screen {
    Q_OBJECT
public:
    // How the screen is entered next: a new attempt, or (with the item review) a return to it.
    enum class Mode { NewTest = 0, ReviewIncomplete = 1, Resume = 2, ReviewOne = 3 };

    explicit TestScreen(TForm1& form);
    ~TestScreen() override;

    void Enter() override;
    void Leave() override;
    void ApplySkin(const TSkin& skin) override;
    // Next: Enter on an answer goes on to the next question.
    QAbstractButton* DefaultButton() const override;

    // The student chose the kind of test; the screen starts a new attempt when entered next.
    void BeginAttempt(bool closedBook, bool shuffle);

    void btnRightClick();
    void btnLeftClick();
    void btnMarkClick();
    void btnMainClick();
    void btnItemReviewClick();
    void btnHintClick();
    void btnReferenceClick();
    void btnExhibitClick();
    void btnTReportClick();
    void btnStepsClick();
    // The main window moved: the floating windows that stand against it follow.
    void PlaceFloatingWindows();
    void Timer2Timer();

    // Lays out the question the bank has made current.
    void PresentQuestion(int Num, int Id, const std::string& Graphic, const std::string& Ref, const std::string& Hint,
                         const std::string& Answer, int NumAnswer, const std::string& Question,
                         const std::string& Title, int Type);
    // Reads the rows on screen into the current question's entry.
    void RecordAnswer();
    // Closes the course test and opens it again in its plain form; the attempt is forgotten.
    void ResetTest();
    // Stores the attempt in its session: finished, or kept at the current question.
    void SaveTestSession(bool complete);
    // The attempt is over: its answers are stored as finished, once.
    void CompleteAttempt();
    void StopClock();
    // The item review sends the student back to one question, or through the unanswered ones.
    void ReviewQuestion(int position);
    void ReviewIncomplete();
    // The student goes on with the bookmarked attempt when the screen is entered next.
    void ResumeAttempt();
    // The program is ending: an attempt still going is stored as finished.
    void SaveOnShutDown();

    bool ClosedBook() const { return closedBook_; }
    bool TestInProgress() const { return testInProgress_; }
    const TestRun& Run() const { return run_; }
    const TestClock& Clock() const { return clock_; }
    // The session the attempt is stored in; none when the student has no assignment for the test.
    std::optional<int> SessionId() const { return sessionId_; }

    // The clock the time limit is read from; tests put a clock of their own here.
    std::function<TestClock::Moment()> Now = [] { return std::chrono::steady_clock::now(); };

    QuestionArea* TestScrollBox;
    QLabel* lblQuestionNum;
    ImageButton* btnLeft;
    ImageButton* btnRight;
    ImageButton* btnItemReview;
    ImageButton* btnMark;
    QLabel* lblTimeRemaining;
    QLabel* lblTime;
    ImageButton* btnMain;
    ImageButton* btnExhibit;
    ImageButton* btnHint;
    ImageButton* btnReference;
    ImageButton* btnTReport;
    ImageButton* btnSteps;
    QTimer Timer2;

    // Lists the current question's solution steps in the steps window.
    void ListSteps(int NumAnswer);
    // The file the current question's exhibit or simulation is read from, written from the
    // question when missing; none when it cannot be, which the student is told.
    std::optional<std::filesystem::path> WriteQuestionFile();
    // Loads the current question's reference and hint into their windows.
    void LoadHintAndReference(const std::string& Ref, const std::string& Hint);
    // Hides every floating window of the test and the movie pages, and empties the hint and
    // reference windows.
    void HideFloatingWindows();

    // The floating windows of the test, made when first needed.
    THintForm& HintForm();
    TRefForm& RefForm();
    TExibitForm& ExibitForm();
    TReportPopup& ReportPopup();
    TSteps& Steps();

private:
    bool openCourseTest(bool openBook);
    bool startNewAttempt();
    bool resumeBookmarkedAttempt();
    // The bookmarked attempt of the student, read back from its session; the reason when there
    // is none to go on with.
    xbase::Result<ResumedAttempt> bookmarkedAttempt();
    // Writes the student's bookmark and the tables the attempt used into the bookmark file.
    xbase::Status writeBookmark();
    void startSession();
    void startClock();
    // Goes on telling the time of a running clock, after a pause of its display.
    void resumeClock();
    void showQuestionAtPosition();
    void showMark(bool marked);
    void presentSimulation(int NumAnswer, const QString& title, const QString& question);
    QString courseTitle() const;
    void presentAnsweredInRows(const std::string& Graphic, int NumAnswer, const QString& title,
                               const QString& question, int Type);
    void showExhibit();
    // The simulation player judged the performance of a simulation question.
    void SimulationVerdict(bool correct);
    // Writes the attempt into its session, which must exist, and a closed-book result into the
    // student's test assignment.
    xbase::Status storeAttempt(bool complete);
    QString testTitle() const;
    void toggle(QWidget& window);
    // A window beside the question, made when first needed.
    template <typename Window>
    std::unique_ptr<Window> beside();

    TForm1& form_;
    TestRun run_;
    TestClock clock_;
    Mode mode_ = Mode::NewTest;
    bool closedBook_ = false;
    bool shuffle_ = false;
    bool testInProgress_ = false;
    // Started and not yet stored as finished.
    bool attemptOpen_ = false;
    bool navigating_ = false;
    bool WasOrigTest = true;
    // The session of the attempt; none when the student has no assignment for the test.
    std::optional<int> sessionId_;
    OnDemand<THintForm> hintForm_;
    OnDemand<TRefForm> refForm_;
    OnDemand<TExibitForm> exibitForm_;
    OnDemand<TReportPopup> reportPopup_;
    OnDemand<TSteps> steps_;
};

}  // namespace corvala
