/*
 * The test screen: it builds its controls on the main form and presents the questions that
 * TTesting reports through OnQuestion. Answers are recorded in run_, and the screen moves through
 * the questions in one of four modes, with a clock for closed-book attempts. Attempts are stored
 * in test sessions and bookmarks. BeginAttempt, ReviewQuestion, ReviewIncomplete or ResumeAttempt
 * set mode_ before Enter. Enter opens or restores the attempt and shows the current position.
 * Leave unhooks OnQuestion and resets the test unless the next screen is the item review or the
 * exam analysis.
 */
#include "test_screen.h"

#include "aids/exhibit_form.h"
#include "aids/hint_form.h"
#include "aids/steps_form.h"
#include "aids/study_window_keys.h"
#include "busy_flag.h"
#include "keyboard_order.h"
#include "main_form.h"
#include "notice_form.h"
#include "screen_controls.h"
#include "simulation/player/demo_q_engine.h"
#include "simulation_stage.h"
#include "store/t_assignment.h"
#include "store/t_courses.h"
#include "store/t_user.h"
#include "store_failure.h"
#include "testing/answer_capture.h"
#include "testing/bookmark_file.h"
#include "testing/bookmark_question.h"
#include "testing/scoring.h"
#include "testing/question_area.h"
#include "testing/report_popup.h"
#include "testing/t_test_session.h"
#include "testing/t_testing.h"

#include <QCoreApplication>
#include <QLabel>

#include <algorithm>

namespace corvala {

namespace {

const QString CannotOpenQuestions = QStringLiteral("Could not open the questions file.");
const QString NotAssignedToTest = QStringLiteral("User is not assigned to the course test");
const QString TimeIsUp = QStringLiteral("Time is up!");
const QString NoQuestions = QStringLiteral("The course test has no questions yet.");

// The simulation heading takes the top 58 pixels of the question area, and the simulation starts
// right below it: 26 + 58 = 84.
const QRect QuestionPlace(9, 26, 621, 381);
const QRect SimulationHeadingPlace(10, 26, 621, 58);
const QRect SimulationPlace(10, 84, 619, 325);
// Quarter-second ticks keep the shown second within 250 ms of the real remaining time.
constexpr int ClockTick = 250;

QLabel* MakeLabel(QWidget& parent, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, &parent);
    // Plain text, so stored texts are never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    // Hidden until Enter shows the controls that the attempt's kind needs.
    label->hide();
    return label;
}

ImageButton* MakeButton(QWidget& parent, const QRect& geometry, const QString& caption, const QString& hint = {})
{
    return MakeScreenButton(&parent, geometry, caption, hint);
}

QString FromStored(const std::string& text)
{
    return QString::fromStdString(text);
}

// The texts of a question's hint and reference windows come without their line feeds.
std::string WithoutLineFeeds(std::string text)
{
    // Only '\n' is removed: "a\r\nb" becomes "a\rb".
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}

std::uint32_t ClockSeed()
{
    // The steady clock's tick count, truncated to 32 bits. It is used only as the seed when
    // shuffling is on.
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

TestScreen::TestScreen(TForm1& form)
    : TestScrollBox(new QuestionArea(&form)), lblQuestionNum(MakeLabel(form, QString(), {22, 422, 150, 16})),
      btnLeft(MakeButton(form, {16, 438, 55, 34}, QString(), QStringLiteral("Previous Question"))),
      btnRight(MakeButton(form, {87, 438, 55, 34}, QString(), QStringLiteral("Next Question"))),
      btnItemReview(MakeButton(form, {181, 423, 68, 51}, tr("Item Review"))),
      btnMark(MakeButton(form, {14, 2, 23, 23}, QString(), QStringLiteral("Mark question"))),
      lblTimeRemaining(MakeLabel(form, QStringLiteral("Time Remaining"), {352, 2, 110, 19})),
      lblTime(MakeLabel(form, QStringLiteral("00:00:00"), {469, 4, 107, 19})),
      btnMain(MakeButton(form, {557, 423, 70, 51}, tr("Main"))),
      btnExhibit(MakeButton(form, {256, 423, 51, 51}, tr("Exhibit"))),
      btnHint(MakeButton(form, {330, 423, 51, 51}, tr("Hint"))),
      btnReference(MakeButton(form, {406, 423, 51, 51}, tr("Reference"))),
      btnTReport(MakeButton(form, {480, 423, 51, 51}, tr("Report"))),
      // Steps belong to simulation questions, exhibits to the others: they share a place.
      btnSteps(MakeButton(form, {256, 423, 51, 51}, tr("Steps"))), form_(form),
      hintForm_([this] { return beside<THintForm>(); }),
      refForm_([this] { return beside<TRefForm>(); }),
      exibitForm_([this] { return beside<TExibitForm>(); }),
      reportPopup_([this] {
          auto popup = std::make_unique<TReportPopup>(&form_);
          popup->ApplySkin(form_.Skin());
          return popup;
      }),
      steps_([this] {
          auto steps = beside<TSteps>();
          steps->ApplySkin(form_.Skin());
          return steps;
      })
{
    TestScrollBox->hide();
    lblTime->setAlignment(Qt::AlignCenter);
    lblTime->setAutoFillBackground(true);
    QPalette clock = lblTime->palette();
    clock.setColor(QPalette::Window, Qt::black);
    clock.setColor(QPalette::WindowText, Qt::white);
    lblTime->setPalette(clock);
    // Read by itself the clock is just a time: a screen reader says what it counts.
    lblTime->setAccessibleDescription(lblTimeRemaining->text());
    // The tag is 1 while the question is unmarked and 0 while it is marked; showMark keeps it in
    // step.
    btnMark->setProperty("tag", 1);

    connect(btnRight, &QAbstractButton::clicked, this, &TestScreen::btnRightClick);
    connect(btnLeft, &QAbstractButton::clicked, this, &TestScreen::btnLeftClick);
    connect(btnMark, &QAbstractButton::clicked, this, &TestScreen::btnMarkClick);
    connect(btnMain, &QAbstractButton::clicked, this, &TestScreen::btnMainClick);
    connect(btnHint, &QAbstractButton::clicked, this, &TestScreen::btnHintClick);
    connect(btnReference, &QAbstractButton::clicked, this, &TestScreen::btnReferenceClick);
    connect(btnExhibit, &QAbstractButton::clicked, this, &TestScreen::btnExhibitClick);
    connect(btnItemReview, &QAbstractButton::clicked, this, &TestScreen::btnItemReviewClick);
    connect(btnTReport, &QAbstractButton::clicked, this, &TestScreen::btnTReportClick);
    connect(btnSteps, &QAbstractButton::clicked, this, &TestScreen::btnStepsClick);
    // Keys that no simulation field takes for itself: Tab inside a simulation is its own.
    GiveShortcut(*btnRight, Qt::ALT | Qt::Key_N);
    GiveShortcut(*btnLeft, Qt::ALT | Qt::Key_P);
    GiveShortcut(*btnMain, Qt::ALT | Qt::Key_M);
    GiveShortcut(*btnItemReview, Qt::ALT | Qt::Key_I);
    GiveShortcut(*btnMark, Qt::ALT | Qt::Key_K);
    GiveShortcut(*btnExhibit, Qt::ALT | Qt::Key_E);
    GiveShortcut(*btnHint, Qt::ALT | Qt::Key_H);
    GiveShortcut(*btnReference, Qt::ALT | Qt::Key_R);
    GiveShortcut(*btnTReport, Qt::ALT | Qt::Key_O);
    GiveShortcut(*btnSteps, Qt::ALT | Qt::Key_S);
    // The interval is set here, but the timer runs only after startClock or resumeClock starts it.
    Timer2.setInterval(ClockTick);
    connect(&Timer2, &QTimer::timeout, this, &TestScreen::Timer2Timer);
}

TestScreen::~TestScreen() = default;

template <typename Window>
std::unique_ptr<Window> TestScreen::beside()
{
    // The question keeps the focus; Escape in the window closes it.
    auto window = std::make_unique<Window>(&form_);
    StudyWindowKeys::Install(*window, StudyWindowKeys::Focus::Leave);
    return window;
}

void TestScreen::ApplySkin(const TSkin& skin)
{
    SetButtonImage(btnLeft, skin, SkinButton::TestLeft);
    SetButtonImage(btnRight, skin, SkinButton::TestRight);
    SetButtonImage(btnItemReview, skin, SkinButton::ItemReview);
    SetButtonImage(btnExhibit, skin, SkinButton::Exhibit);
    SetButtonImage(btnHint, skin, SkinButton::Hint);
    SetButtonImage(btnReference, skin, SkinButton::Reference);
    SetButtonImage(btnMain, skin, SkinButton::Main);
    SetButtonImage(btnTReport, skin, SkinButton::TestReport);
    SetButtonImage(btnSteps, skin, SkinButton::Steps);
    if (TReportPopup* popup = reportPopup_.made())
        popup->ApplySkin(skin);
    if (TSteps* steps = steps_.made())
        steps->ApplySkin(skin);
    // Shows the current question's mark, or the unmarked image when the run is empty.
    showMark(run_.Empty() ? false : run_.Current().Marked);
    QPalette white = lblQuestionNum->palette();
    white.setColor(QPalette::WindowText, ToQColor(skin.colors.LightColor));
    lblQuestionNum->setPalette(white);
    lblTimeRemaining->setPalette(white);
}

THintForm& TestScreen::HintForm()
{
    return hintForm_.get();
}

TRefForm& TestScreen::RefForm()
{
    return refForm_.get();
}

TExibitForm& TestScreen::ExibitForm()
{
    return exibitForm_.get();
}

TReportPopup& TestScreen::ReportPopup()
{
    return reportPopup_.get();
}

TSteps& TestScreen::Steps()
{
    return steps_.get();
}

void TestScreen::BeginAttempt(bool closedBook, bool shuffle)
{
    closedBook_ = closedBook;
    shuffle_ = shuffle;
    mode_ = Mode::NewTest;
}

void TestScreen::Enter()
{
    form_.SetCurrentScreen(TScreenKind::skTest);
    TShellSession& session = form_.Session();
    // Absent ids are passed as 0. A failed status update is shown, and entering carries on.
    ShowStoreFailure(form_.Dialogs(), form_.Users().SetStatus(session.CurrentUserId.value_or(0), StatusInTest,
                                                              session.OpenCourseSessionId.value_or(0)));
    form_.DrawBackground(SkinBackground::Test);
    // Leaves the player out of test mode whenever the screen is entered.
    if (TTXDemoQEngine* player = form_.Simulations().PlayerIfMade())
        player->In_TestMode = false;
    TestScrollBox->setGeometry(QuestionPlace);
    for (QWidget* control : std::initializer_list<QWidget*>{TestScrollBox, lblQuestionNum, btnMark, btnMain})
        control->show();

    // Both open the questions before anything else. On failure, the earlier steps have already
    // shown the error or posted another screen.
    if (mode_ == Mode::NewTest && !startNewAttempt())
        return;
    if (mode_ == Mode::Resume && !resumeBookmarkedAttempt())
        return;

    if (closedBook_) {
        // The time is cleared only when no clock is running, so coming back from the item review
        // keeps the time shown.
        if (!clock_.Running())
            lblTime->clear();
        lblTimeRemaining->show();
        lblTime->show();
    } else {
        btnReference->show();
        btnHint->show();
        btnTReport->show();
    }
    switch (mode_) {
    case Mode::NewTest:
        startSession();
        startClock();
        break;
    case Mode::ReviewIncomplete:
        // testInProgress_ follows attemptOpen_, so Main asks about a bookmark only while the
        // attempt has not yet been stored.
        testInProgress_ = attemptOpen_;
        btnItemReview->show();
        // The incomplete review starts at the first incomplete item.
        run_.SetPosition(form_.IncompleteItems().First());
        break;
    case Mode::Resume:
        // Later entries no longer resume. No session is started here, because bookmarkedAttempt
        // has already set sessionId_.
        mode_ = Mode::NewTest;
        startClock();
        break;
    case Mode::ReviewOne:
        // Back from the item review to a question of the attempt, which is still running.
        testInProgress_ = attemptOpen_;
        mode_ = Mode::NewTest;
        btnItemReview->show();
        break;
    }
    // PresentQuestion is reached only through this callback, which is hooked on each Enter and
    // removed in Leave.
    form_.Testing().OnQuestion = [this](int Num, int Id, const std::string& Graphic, const std::string& Ref,
                                        const std::string& Hint, const std::string& Answer, int NumAnswer,
                                        const std::string& Question, const std::string& Title, int Type) {
        PresentQuestion(Num, Id, Graphic, Ref, Hint, Answer, NumAnswer, Question, Title, Type);
    };
    showQuestionAtPosition();
}

bool TestScreen::openCourseTest(bool openBook)
{
    TTesting& testing = form_.Testing();
    if (testing.IsOpen()) {
        // A test already open is closed first, ending any attempt on it.
        testing.CloseTest();
        testInProgress_ = false;
    }
    // A return of 0 means the test opened.
    if (testing.OpenPrePostTest(form_.Session().CourseTestId, openBook, WasOrigTest) == 0)
        return true;
    form_.Dialogs().showError(CannotOpenQuestions, true);
    return false;
}

bool TestScreen::startNewAttempt()
{
    // Open book is the opposite of closed book.
    if (!openCourseTest(!closedBook_))
        return false;
    // The run is seeded only when shuffling is on.
    const xbase::Status built = run_.Build(form_.Testing(), shuffle_ ? std::optional(ClockSeed()) : std::nullopt);
    if (!built) {
        form_.Dialogs().showError(QString::fromStdString(built.message()), true);
        return false;
    }
    if (run_.Empty()) {
        form_.NoticeForm().ShowNotice(NoQuestions);
        // Posted rather than shown at once, because Enter is still running.
        form_.PostShowScreen(static_cast<int>(TScreenKind::skMoviePage));
        return false;
    }
    testInProgress_ = true;
    attemptOpen_ = true;
    return true;
}

void TestScreen::startSession()
{
    // Without an assignment no session is made, and SaveTestSession then stores nothing.
    sessionId_.reset();
    const TShellSession& session = form_.Session();
    TAssignment& assignments = form_.Assignments();
    if (!assignments.GoToAssignment(session.CurrentUserId.value_or(0), session.CourseTestId)) {
        // The student may still take the test; there is nowhere to store it.
        form_.Dialogs().showMessage(NotAssignedToTest);
        return;
    }
    TTestSession& sessions = form_.TestSessions();
    const auto added = sessions.AddTestSession(assignments.GetAssignmentId());
    if (!added) {
        ShowStoreFailure(form_.Dialogs(), added.status());
        return;
    }
    sessionId_ = *added;
    xbase::Status recorded = assignments.SetLastActive(*added);
    // The session is opened and the start recorded only when every step before succeeded. The
    // first failure is shown once.
    if (recorded && sessions.OpenTestSession(*added))
        recorded = sessions.StartTest(closedBook_ ? ClosedBookSession : OpenBookSession, run_.Count());
    ShowStoreFailure(form_.Dialogs(), recorded);
}

void TestScreen::startClock()
{
    if (!closedBook_)
        return;
    // The time limit follows the number of questions. Calling Timer2Timer at once fills the label
    // before the first tick.
    clock_.Start(Now(), ClosedBookTimeLimit(run_.Count()));
    Timer2Timer();
    Timer2.start();
}

void TestScreen::resumeClock()
{
    if (!clock_.Running())
        return;
    // The immediate tick may find the time up and stop the clock, so the timer restarts only if
    // the clock still runs.
    Timer2Timer();
    if (clock_.Running())
        Timer2.start();
}

void TestScreen::showQuestionAtPosition()
{
    if (run_.Empty())
        return;
    form_.Testing().GoToTestQuestion(run_.Current().Num);
}

void TestScreen::showMark(bool marked)
{
    btnMark->setProperty("tag", marked ? 0 : 1);
    SetButtonImage(btnMark, form_.Skin(), marked ? SkinButton::MarkClosed : SkinButton::MarkOpen);
}

QString TestScreen::testTitle() const
{
    return FromStored(form_.Testing().GetOpenTitle());
}

void TestScreen::PresentQuestion(int, int, const std::string& Graphic, const std::string& Ref, const std::string& Hint,
                                 const std::string&, int NumAnswer, const std::string& Question,
                                 const std::string& Title, int Type)
{
    // navigating_ is held while the question is laid out, so the navigation handlers ignore clicks
    // delivered by the processEvents calls in presentSimulation.
    const BusyFlag layingOut(navigating_);
    LoadHintAndReference(Ref, Hint);
    btnExhibit->hide();
    btnSteps->hide();
    if (TSteps* steps = steps_.made())
        steps->hide();
    // The hint and reference aids show only in open book, and only when their text is not empty.
    btnReference->setVisible(!Ref.empty() && !closedBook_);
    btnHint->setVisible(!Hint.empty() && !closedBook_);
    // Example: position 0 of a 20-question run reads "Question 1 of 20".
    lblQuestionNum->setText(QStringLiteral("Question %1 of %2").arg(run_.Position() + 1).arg(run_.Count()));
    btnRight->show();
    // Previous is hidden at the first item of the list being walked: the incomplete list during an
    // incomplete review, the run otherwise.
    btnLeft->setVisible(mode_ == Mode::ReviewIncomplete ? !form_.IncompleteItems().AtFirst() : !run_.AtFirst());
    showMark(run_.Current().Marked);

    const QString title = FromStored(Title);
    const QString question = FromStored(Question);
    if (Type == SimulationQuestion)
        presentSimulation(NumAnswer, title, question);
    else
        presentAnsweredInRows(Graphic, NumAnswer, title, question, Type);
    // The keyboard starts at the first answer; a simulation gives the focus to its own field.
    ArrangeTabOrder(form_);
    // A simulation question keeps the focus in its own field.
    if (Type != SimulationQuestion)
        if (QWidget* firstAnswer = FirstTabStop(*TestScrollBox))
            firstAnswer->setFocus(Qt::TabFocusReason);
}

QAbstractButton* TestScreen::DefaultButton() const
{
    return btnRight;
}

std::optional<std::filesystem::path> TestScreen::WriteQuestionFile()
{
    // The question's graphic is written to a file. On failure the reason is shown, and nothing is
    // loaded.
    const auto written = form_.Testing().WriteQuestionGraphic();
    if (!written) {
        form_.Dialogs().showMessage(QString::fromStdString(written.status().message()));
        return std::nullopt;
    }
    return *written;
}

void TestScreen::LoadHintAndReference(const std::string& Ref, const std::string& Hint)
{
    RefForm().LoadText(WithoutLineFeeds(Ref));
    HintForm().LoadText(WithoutLineFeeds(Hint));
}

void TestScreen::presentSimulation(int NumAnswer, const QString& title, const QString& question)
{
    QCoreApplication::processEvents();
    TestScrollBox->HideAnswers();
    TestScrollBox->setGeometry(SimulationHeadingPlace);
    TestScrollBox->ShowSimulationHeading(title, question);
    // If the file cannot be written, no simulation starts and only the heading shows.
    if (const auto file = WriteQuestionFile()) {
        form_.Simulations().Start(QString::fromStdString(file->string()), false, SimulationPlace,
                                  {[this] { SimulationVerdict(true); }, [this] { SimulationVerdict(false); }});
    }
    // The steps are listed only in open book.
    if (!closedBook_) {
        ListSteps(NumAnswer);
        btnSteps->show();
    }
    QCoreApplication::processEvents();
}

void TestScreen::ListSteps(int NumAnswer)
{
    TSteps& steps = Steps();
    steps.SetTitle(courseTitle());
    steps.ClearSteps();
    // Answers are numbered from 1, one step per answer.
    for (int i = 1; i <= NumAnswer; ++i)
        steps.AddStep(i, FromStored(form_.Testing().GetAnswerText(i)));
}

QString TestScreen::courseTitle() const
{
    TCourses& courses = form_.Courses();
    // The course cursor moves to the selected course before the title is read.
    courses.GoToCourseId(form_.Session().SelectedCourseId);
    return FromStored(courses.GetTitle());
}

void TestScreen::presentAnsweredInRows(const std::string& Graphic, int NumAnswer, const QString& title,
                                       const QString& question, int Type)
{
    form_.Simulations().Hide();
    TestScrollBox->setGeometry(QuestionPlace);
    QStringList answers;
    // Only choice questions carry answer texts. A true/false question has two rows without texts;
    // any other type has none. Example: a single-choice question with NumAnswer 4 gives 4 rows.
    if (Type == SingleChoiceQuestion || Type == MultipleChoiceQuestion)
        for (int i = 1; i <= NumAnswer; ++i)
            answers << FromStored(form_.Testing().GetAnswerText(i));
    const int rows = Type == TrueFalseQuestion ? 2 : static_cast<int>(answers.size());
    // A question without its own title takes the test's title.
    TestScrollBox->ShowQuestion(title.isEmpty() ? testTitle() : title, question, Type, answers,
                                CheckedRows(run_.Current(), rows));
    // A graphic makes the exhibit available; its window keeps the visibility the student left it
    // in.
    if (!Graphic.empty())
        showExhibit();
}

void TestScreen::showExhibit()
{
    btnExhibit->show();
    if (const auto file = WriteQuestionFile())
        ExibitForm().LoadFromFile(QString::fromStdString(file->string()));
}

void TestScreen::RecordAnswer()
{
    if (run_.Empty())
        return;
    QuestionAnswer& entry = run_.Current();
    // The rows checked on screen are compared with the question's answer from TTesting.
    RecordResponse(entry, TestScrollBox->CheckedRows(), form_.Testing().QuestionInfo().Answer);
    // Feedback is given only in open book, and only when something was answered.
    if (closedBook_ || !entry.Answered)
        return;
    if (entry.Correct)
        form_.Simulations().ShowCorrect();
    else
        form_.Simulations().ShowIncorrect();
}

void TestScreen::SimulationVerdict(bool correct)
{
    if (run_.Empty())
        return;
    QuestionAnswer& entry = run_.Current();
    // A right verdict stores a response equal to the correct answer (0); a wrong verdict stores 1.
    entry.Answered = true;
    entry.Response = correct ? 0 : 1;
    entry.CorrectAnswer = 0;
    // The player is still in its own event handler: the next question follows once it is done.
    QMetaObject::invokeMethod(this, &TestScreen::btnRightClick, Qt::QueuedConnection);
}

void TestScreen::btnRightClick()
{
    // A queued call may arrive after the screen has changed or while another step is running;
    // either way it is ignored.
    if (navigating_ || form_.CurrentScreen() != TScreenKind::skTest || run_.Empty())
        return;
    const BusyFlag busy(navigating_);
    RecordAnswer();
    bool reviewNext = false;
    if (mode_ == Mode::ReviewIncomplete) {
        ItemList& incomplete = form_.IncompleteItems();
        // In the incomplete review, the last incomplete item, or an empty list, leads to the item
        // review.
        reviewNext = incomplete.AtLast() || incomplete.empty();
        if (!reviewNext)
            run_.SetPosition(incomplete.Next());
    } else {
        // Advance fails at the last question, which also leads to the item review.
        reviewNext = !run_.Advance();
    }
    if (reviewNext) {
        // Example: a 20-question run goes to the item review at position 19.
        run_.SetPosition(run_.Count() - 1);
        form_.ShowScreen(TScreenKind::skItemReview);
        return;
    }
    showQuestionAtPosition();
}

void TestScreen::btnLeftClick()
{
    if (navigating_ || form_.CurrentScreen() != TScreenKind::skTest || run_.Empty())
        return;
    const BusyFlag busy(navigating_);
    RecordAnswer();
    // There is no boundary check here: Previous is hidden at the first item.
    if (mode_ == Mode::ReviewIncomplete)
        run_.SetPosition(form_.IncompleteItems().Prev());
    else
        run_.Back();
    showQuestionAtPosition();
}

void TestScreen::btnMarkClick()
{
    if (run_.Empty())
        return;
    // ToggleMark returns the new state.
    showMark(run_.ToggleMark());
}

void TestScreen::Timer2Timer()
{
    const auto remaining = clock_.Remaining(Now());
    // No value means the time is up.
    if (remaining) {
        lblTime->setText(QString::fromStdString(ClockText(*remaining)));
        return;
    }
    StopClock();
    form_.NoticeForm().ShowNotice(TimeIsUp);
    // The answer on the screen when the time ran out does not count.
    run_.SetPosition(run_.Count() - 1);
    form_.ShowScreen(TScreenKind::skExamAnalysis);
}

void TestScreen::btnMainClick()
{
    if (navigating_ || form_.CurrentScreen() != TScreenKind::skTest)
        return;
    // Only an open attempt asks about a bookmark; otherwise Main goes straight to the course page.
    if (testInProgress_) {
        const BusyFlag busy(navigating_);
        // The choice on screen is kept, whatever becomes of the attempt.
        RecordAnswer();
        // The time goes on while the student decides; it is told only after the answer.
        Timer2.stop();
        TBookmarkTest question(&form_);
        question.SetSkinDir(form_.Skin().folder);
        const TBookmarkTest::Answer answer = question.Ask(&form_);
        if (answer == TBookmarkTest::Answer::Cancel) {
            resumeClock();
            return;
        }
        StopClock();
        // The bookmark file is written either way, with the flag from the student's answer. A kept
        // bookmark stores the session as incomplete; otherwise the attempt is stored as complete.
        form_.Session().HasBookMark = answer == TBookmarkTest::Answer::Keep;
        ShowStoreFailure(form_.Dialogs(), writeBookmark());
        if (form_.Session().HasBookMark) {
            SaveTestSession(false);
            attemptOpen_ = false;
        } else {
            CompleteAttempt();
        }
        testInProgress_ = false;
    }
    StopClock();
    form_.ShowScreen(TScreenKind::skMoviePage);
}

xbase::Status TestScreen::writeBookmark()
{
    const TShellSession& session = form_.Session();
    // A missing user is written as id 0.
    return form_.Bookmarks().Write(session.CurrentUserId.value_or(0), session.SelectedCourseId,
                                   {session.HasBookMark, WasOrigTest});
}

void TestScreen::CompleteAttempt()
{
    if (!attemptOpen_)
        return;
    // attemptOpen_ is cleared first, so a second call stores nothing.
    attemptOpen_ = false;
    SaveTestSession(true);
}

void TestScreen::StopClock()
{
    Timer2.stop();
    clock_.Stop();
}

void TestScreen::btnItemReviewClick()
{
    if (navigating_ || form_.CurrentScreen() != TScreenKind::skTest)
        return;
    const BusyFlag busy(navigating_);
    RecordAnswer();
    // The answer on screen is recorded before the item review reads the run.
    form_.ShowScreen(TScreenKind::skItemReview);
}

void TestScreen::ReviewQuestion(int position)
{
    // These setters only choose what the next Enter does.
    mode_ = Mode::ReviewOne;
    run_.SetPosition(position);
}

void TestScreen::ReviewIncomplete()
{
    mode_ = Mode::ReviewIncomplete;
}

void TestScreen::ResumeAttempt()
{
    mode_ = Mode::Resume;
}

bool TestScreen::resumeBookmarkedAttempt()
{
    // Reopens with the tables the bookmark remembered: plain tables mean openBook is false.
    if (!openCourseTest(!form_.Session().RememberedWasOrigTest))
        return false;
    const auto resumed = bookmarkedAttempt();
    if (!resumed) {
        // Nothing is resumed that cannot be resumed exactly; the student chooses a new test.
        form_.NoticeForm().ShowNotice(
            QStringLiteral("The bookmarked test cannot be continued: %1. Please start a new test.")
                .arg(QString::fromStdString(resumed.status().message())));
        form_.PostShowScreen(static_cast<int>(TScreenKind::skTestTypeSelection));
        return false;
    }
    // The run continues at the bookmarked position.
    run_.Resume(std::move(resumed->Questions), resumed->Position);
    testInProgress_ = true;
    attemptOpen_ = true;
    return true;
}

xbase::Result<ResumedAttempt> TestScreen::bookmarkedAttempt()
{
    // Each failure carries the reason the notice shows. Example: "The bookmarked test cannot be
    // continued: it has been finished since. Please start a new test."
    if (!form_.Testing().IsOpen())
        return xbase::Status(xbase::e4missing, "Test Is not Open");
    const TShellSession& session = form_.Session();
    TAssignment& assignments = form_.Assignments();
    if (!assignments.GoToAssignment(session.CurrentUserId.value_or(0), session.CourseTestId))
        return xbase::Status(xbase::e4missing, NotAssignedToTest.toStdString());
    const int sessionId = assignments.GetLastActive();
    TTestSession& sessions = form_.TestSessions();
    if (!sessions.OpenTestSession(sessionId))
        return xbase::Status(xbase::e4missing, "its session " + std::to_string(sessionId) + " is gone");
    const auto answers = sessions.GetAnswers();
    if (!answers)
        return answers.status();
    auto resumed = ResumeAnswers(form_.Testing(), *answers);
    if (!resumed)
        return resumed.status();
    if (resumed->Complete || resumed->Questions.empty())
        return xbase::Status(xbase::e4missing, "it has been finished since");
    // Any session type other than OpenBookSession counts as closed book.
    closedBook_ = sessions.GetTestType() != OpenBookSession;
    // sessionId_ is set only when the attempt can be resumed.
    sessionId_ = sessionId;
    return resumed;
}

xbase::Status TestScreen::storeAttempt(bool complete)
{
    TTestSession& sessions = form_.TestSessions();
    // Callers check sessionId_ before calling.
    if (!sessions.OpenTestSession(*sessionId_))
        return {xbase::e4missing, "The session " + std::to_string(*sessionId_) + " of the test is gone"};
    xbase::FirstFailure failure;
    // Both saves are attempted, and their statuses are combined into one.
    failure += run_.Save(sessions, complete);
    // A closed-book result counts as the student's latest, bookmarked or not.
    if (closedBook_) {
        const TShellSession& session = form_.Session();
        failure += RecordPostTestResult(form_.Assignments(), session.CurrentUserId.value_or(0), session.CourseTestId,
                                        ScoreAttempt(run_.Questions()).percentage);
    }
    return failure.status();
}

void TestScreen::SaveTestSession(bool complete)
{
    // Nothing is stored when the attempt has no session.
    if (sessionId_)
        ShowStoreFailure(form_.Dialogs(), storeAttempt(complete));
}

void TestScreen::SaveOnShutDown()
{
    // An attempt on its item review is not in progress on the test screen, but its answers are
    // kept all the same.
    if (!attemptOpen_ || !sessionId_)
        return;
    // The flags are cleared first, so a second call stores nothing.
    testInProgress_ = false;
    attemptOpen_ = false;
    const bool bookmarked = form_.Session().HasBookMark;
    // The run is ending: there is nobody left to tell but the log.
    if (const xbase::Status written = writeBookmark(); !written)
        qWarning("The bookmark could not be written at the end of the run: %s", written.message().c_str());
    // The attempt is stored as complete unless it was bookmarked.
    if (const xbase::Status saved = storeAttempt(!bookmarked); !saved)
        qWarning("The test could not be saved at the end of the run: %s", saved.message().c_str());
}

void TestScreen::btnHintClick()
{
    toggle(HintForm());
}

void TestScreen::btnReferenceClick()
{
    toggle(RefForm());
}

void TestScreen::btnExhibitClick()
{
    toggle(ExibitForm());
}

void TestScreen::btnTReportClick()
{
    TReportPopup& popup = ReportPopup();
    // A second click hides the popup.
    if (popup.isVisible()) {
        popup.hide();
        return;
    }
    // The question on screen counts as it was last recorded.
    popup.PlaceBeside(form_.frameGeometry(), TestScrollBox->geometry());
    popup.ShowValues(CountRunningTally(run_.Questions()));
}

void TestScreen::btnStepsClick()
{
    Steps().Toggle(form_.frameGeometry(), form_.size());
}

void TestScreen::PlaceFloatingWindows()
{
    // Only a popup that has been made and is visible is moved.
    if (TReportPopup* popup = reportPopup_.made(); popup && popup->isVisible())
        popup->PlaceBeside(form_.frameGeometry(), TestScrollBox->geometry());
}

void TestScreen::toggle(QWidget& window)
{
    window.setVisible(!window.isVisible());
    // A window just shown is brought to the front.
    if (window.isVisible())
        window.raise();
}

void TestScreen::HideFloatingWindows()
{
    form_.HideStudyWindows();
    if (THintForm* hint = hintForm_.made()) {
        hint->hide();
        // Hidden windows lose their text, so no earlier question's hint or reference remains.
        hint->ClearText();
    }
    if (TRefForm* ref = refForm_.made()) {
        ref->hide();
        ref->ClearText();
    }
    for (QWidget* window : std::initializer_list<QWidget*>{exibitForm_.made(), reportPopup_.made(), steps_.made()})
        if (window)
            window->hide();
}

void TestScreen::Leave()
{
    // No question is presented while the screen is away.
    form_.Testing().OnQuestion = nullptr;
    const TScreenKind next = form_.ScreenBeingEntered();
    // The clock goes on running over the item review.
    if (next != TScreenKind::skItemReview)
        StopClock();
    TestScrollBox->hide();
    form_.Simulations().Hide();
    if (TTXDemoQEngine* player = form_.Simulations().PlayerIfMade())
        player->In_TestMode = false;
    for (QWidget* control : std::initializer_list<QWidget*>{btnReference, btnHint, lblQuestionNum, btnLeft, btnRight,
                                                           btnMark, lblTimeRemaining, lblTime, btnMain, btnItemReview,
                                                           btnExhibit, btnTReport, btnSteps})
        control->hide();
    HideFloatingWindows();
    testInProgress_ = false;
    if (!form_.IncompleteItems().empty())
        form_.IncompleteItems().Clear();
    // The item review and the exam analysis still read the run, so it is kept for them and reset
    // for any other screen.
    if (next != TScreenKind::skItemReview && next != TScreenKind::skExamAnalysis)
        ResetTest();
}

void TestScreen::ResetTest()
{
    TTesting& testing = form_.Testing();
    if (testing.IsOpen())
        testing.CloseTest();
    testInProgress_ = false;
    // Reopens with openBook false. The run, the session and the open attempt are all dropped.
    if (testing.OpenPrePostTest(form_.Session().CourseTestId, false, WasOrigTest) != 0)
        form_.Dialogs().showError(CannotOpenQuestions, true);
    run_.Clear();
    sessionId_.reset();
    attemptOpen_ = false;
}

}  // namespace corvala
