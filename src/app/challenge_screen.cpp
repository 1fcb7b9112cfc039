/*
 * Runs the challenges, which are the simulation questions of the open test. They are listed in a
 * TChallenges window that is made on first use and played one at a time on the challenge page,
 * which borrows the test screen's controls. ShowChallengeQuestion clamps the index and, when
 * another screen is current, only asks for the challenge page, whose Enter shows current_.
 * presentChallenge moves the test bank to the question and starts the player with verdict
 * callbacks. A right verdict marks the challenge done and queues the next one. A wrong verdict may
 * start a coaching movie, which stops when it ends or on any navigation.
 */
#include "challenge_screen.h"

#include "aids/study_window_keys.h"

#include "aids/challenges_form.h"
#include "aids/steps_form.h"
#include "busy_flag.h"
#include "course/course_directory.h"
#include "challenge_incorrect.h"
#include "main_form.h"
#include "movie_area.h"
#include "movie_page_screen.h"
#include "movies_done.h"
#include "notice_form.h"
#include "simulation/player/demo_q_engine.h"
#include "simulation_stage.h"
#include "skins/image_button.h"
#include "store/t_courses.h"
#include "test_screen.h"
#include "testing/challenges.h"
#include "testing/question_area.h"
#include "testing/t_testing.h"

#include <QCoreApplication>
#include <QLabel>

#include <algorithm>
#include <utility>

namespace corvala {

namespace {

// These places are in main-form coordinates. The heading ends exactly where the simulation begins:
// 26 + 58 = 84.
const QRect HeadingPlace(10, 26, 621, 58);
const QRect SimulationPlace(10, 84, 619, 325);
const QString TestNotOpen = QStringLiteral("Test not open");

}  // namespace

// Neither window exists until it is first asked for. The incorrect window takes the current skin
// as it is made, and ApplySkin reskins it only once it exists.
ChallengeScreen::ChallengeScreen(TForm1& form)
    : form_(form), list_([this] { return makeList(); }), incorrect_([this] {
          auto window = std::make_unique<TChallengeIncorrect>(&form_);
          window->ApplySkin(form_.Skin());
          return window;
      })
{
}

ChallengeScreen::~ChallengeScreen() = default;

void ChallengeScreen::ApplySkin(const TSkin& skin)
{
    if (TChallengeIncorrect* window = incorrect_.made())
        window->ApplySkin(skin);
}

TChallenges& ChallengeScreen::Challenges()
{
    return list_.get();
}

TChallengeIncorrect& ChallengeScreen::ChallengeIncorrect()
{
    return incorrect_.get();
}

std::unique_ptr<TChallenges> ChallengeScreen::makeList()
{
    auto window = std::make_unique<TChallenges>(&form_);
    // The list reports choices and done toggles back here by index. Its key callback is
    // ChallengeFieldClick, the same toggle the movie pages' challenge field uses.
    window->OnChoose = [this](int index) { ShowChallengeQuestion(index); };
    window->OnToggle = [this](int index, bool done) { markDone(index, done); };
    StudyWindowKeys::Install(*window, StudyWindowKeys::Focus::Take, [this] { ChallengeFieldClick(); });
    return window;
}

std::size_t ChallengeScreen::BuildList()
{
    // Clearing first means a closed test leaves an empty list and current_ back at 0. The course
    // title is still set.
    challenges_.clear();
    current_ = 0;
    TTesting& bank = form_.Testing();
    if (!bank.IsOpen())
        form_.NoticeForm().ShowNotice(TestNotOpen);
    else
        challenges_ = BuildChallengeList(bank);

    TCourses& courses = form_.Courses();
    courses.GoToCourseId(form_.Session().SelectedCourseId);
    TChallenges& window = Challenges();
    window.setCourseTitle(QString::fromStdString(courses.GetTitle()));
    window.clear();
    for (const QuestionAnswer& challenge : challenges_)
        window.addLine(QString::fromStdString(challenge.Title), false);
    return challenges_.size();
}

void ChallengeScreen::ShowMarks(const ProgressMarks& marks)
{
    TChallenges& window = Challenges();
    // Only indexes inside the built list are read from the marks, so marks beyond it are ignored.
    for (int index = 0; index < Count(); ++index)
        window.setMark(index, marks.challengeDone(static_cast<std::size_t>(index)));
}

void ChallengeScreen::ForgetCourse()
{
    challenges_.clear();
    current_ = 0;
    if (TChallenges* window = list_.made())
        window->clear();
}

void ChallengeScreen::markDone(int index, bool done)
{
    // Toggles can arrive with any index; out-of-range ones are dropped before the movie page is
    // told.
    if (index < 0 || index >= Count())
        return;
    Challenges().setMark(index, done);
    form_.MoviePage().ChallengeMarkChanged(static_cast<std::size_t>(index), done);
}

void ChallengeScreen::Place()
{
    // The list follows the window only when it already exists and is shown, so a move never
    // creates it.
    if (TChallenges* window = list_.made(); window && window->isVisible())
        window->placeBeside(form_.pos());
}

void ChallengeScreen::ChallengeFieldClick()
{
    TChallenges& window = Challenges();
    TMovieArea* area = form_.MovieAreaIfMade();
    // Hiding the list resumes a paused movie. Showing it first hides the other study windows and
    // then pauses a playing movie.
    if (window.isVisible()) {
        window.hide();
        if (area)
            area->ResumeIfPaused();
        return;
    }
    if (TMoviesDone* moviesDone = form_.MoviesDoneIfMade())
        moviesDone->hide();
    form_.HideStudyWindows();
    window.placeBeside(form_.pos());
    window.show();
    window.raise();
    if (area)
        area->PauseIfPlaying();
}

void ChallengeScreen::Enter()
{
    form_.SetCurrentScreen(TScreenKind::skChallenge);
    form_.DrawBackground(SkinBackground::Challenge);
    // Pending events run so that the new background is painted before the borrowed controls are
    // laid over it.
    QCoreApplication::processEvents();
    TestScreen& test = form_.Test();
    connectControls(test);
    test.TestScrollBox->setGeometry(HeadingPlace);
    for (QWidget* control : std::initializer_list<QWidget*>{test.TestScrollBox, test.lblQuestionNum, test.btnMain})
        control->show();
    QCoreApplication::processEvents();
    ShowChallengeQuestion(current_);
}

void ChallengeScreen::connectControls(TestScreen& test)
{
    // The page borrows the test screen's controls; their clicks count here while it is current.
    if (controlsConnected_)
        return;
    // This runs once for the screen's lifetime. Without the flag, each Enter would add another
    // connection and a single click would move several challenges.
    controlsConnected_ = true;
    connect(test.btnRight, &QAbstractButton::clicked, this, &ChallengeScreen::btnRightClick);
    connect(test.btnLeft, &QAbstractButton::clicked, this, &ChallengeScreen::btnLeftClick);
    connect(test.btnMain, &QAbstractButton::clicked, this, &ChallengeScreen::btnMainClick);
}

void ChallengeScreen::ShowChallengeQuestion(int index)
{
    // The guard also keeps clamp's range valid, because with no challenges the upper bound Count()
    // - 1 would be -1.
    if (challenges_.empty())
        return;
    // layingOut_ stays true until return, so clicks handled inside processEvents are ignored by
    // the button handlers. A nested call leaves it true.
    const BusyFlag busy(layingOut_);
    TestScreen& test = form_.Test();
    test.TestScrollBox->HideAnswers();
    QCoreApplication::processEvents();
    // For example, with 5 challenges, 7 becomes 4 and -1 becomes 0.
    current_ = std::clamp(index, 0, Count() - 1);
    if (form_.CurrentScreen() != TScreenKind::skChallenge) {
        form_.ShowScreen(TScreenKind::skChallenge);
        return;
    }
    // The list's selection is the challenge on the page, however it was reached: a right
    // performance marks that one done.
    Challenges().selectLine(current_);
    presentChallenge(current_);
}

void ChallengeScreen::presentChallenge(int index)
{
    TestScreen& test = form_.Test();
    TTesting& bank = form_.Testing();
    const QuestionAnswer& challenge = Challenge(index);
    // The bank's question callback is detached while it moves, so moving to a challenge does not
    // report a test question. It is put back whether or not the move succeeded.
    const auto announce = std::exchange(bank.OnQuestion, nullptr);
    const bool found = bank.GoToTestQuestion(challenge.Num) == 0;
    bank.OnQuestion = announce;
    if (!found) {
        form_.NoticeForm().ShowNotice(
            QStringLiteral("The course test has no question %1 any more.").arg(challenge.Num));
        return;
    }
    const TestQuestionInfo& question = bank.QuestionInfo();
    test.ListSteps(challenge.NumAnswer);
    // The player starts only when the question file was written; the heading and buttons are laid
    // out either way.
    if (const auto file = test.WriteQuestionFile())
        form_.Simulations().Start(QString::fromStdString(file->string()), true, SimulationPlace,
                                  {[this] { CorrectEvent(); }, [this] { InCorrectEvent(); }});
    test.LoadHintAndReference(question.Ref, question.Hint);

    test.Steps().hide();
    test.btnSteps->show();
    test.TestScrollBox->ShowSimulationHeading(QString::fromStdString(question.Title),
                                              QString::fromStdString(question.Question));
    test.btnReference->setVisible(!question.Ref.empty());
    test.btnHint->setVisible(!question.Hint.empty());
    // For example, at index 0 of 3 the label reads "Question 1 of 3", Right shows and Left hides;
    // at index 2, Right hides.
    test.lblQuestionNum->setText(QStringLiteral("Question %1 of %2").arg(index + 1).arg(Count()));
    test.btnRight->setVisible(index < Count() - 1);
    test.btnLeft->setVisible(index > 0);
    QCoreApplication::processEvents();
}

void ChallengeScreen::btnRightClick()
{
    // A click is ignored during layout, when another screen owns the shared buttons, or at the
    // last challenge.
    if (layingOut_ || form_.CurrentScreen() != TScreenKind::skChallenge || current_ >= Count() - 1)
        return;
    // A running coaching movie is stopped, and the list hidden, before the page moves on.
    stopCoaching();
    Challenges().hide();
    ShowChallengeQuestion(current_ + 1);
}

void ChallengeScreen::btnLeftClick()
{
    if (layingOut_ || form_.CurrentScreen() != TScreenKind::skChallenge || current_ <= 0)
        return;
    stopCoaching();
    Challenges().hide();
    ShowChallengeQuestion(current_ - 1);
}

void ChallengeScreen::btnMainClick()
{
    if (layingOut_ || form_.CurrentScreen() != TScreenKind::skChallenge)
        return;
    form_.ShowScreen(TScreenKind::skMoviePage);
}

void ChallengeScreen::CorrectEvent()
{
    form_.Simulations().ShowCorrect();
    markDone(current_, true);
    // The next index wraps to the start. With 4 challenges, a right answer at index 3 leads to
    // index 0.
    const int next = current_ + 1 < Count() ? current_ + 1 : 0;
    // The player is still in its own event handler: the next challenge follows once it is done.
    QMetaObject::invokeMethod(
        this,
        [this, next] {
            // The student may have left the page before this queued call runs.
            if (form_.CurrentScreen() != TScreenKind::skChallenge)
                return;
            Challenges().hide();
            ShowChallengeQuestion(next);
        },
        Qt::QueuedConnection);
}

void ChallengeScreen::InCorrectEvent()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Try Again returns here at once and leaves the same challenge in the player.
            if (form_.CurrentScreen() != TScreenKind::skChallenge || !ChallengeIncorrect().Ask())
                return;
            TMovieArea& area = form_.MovieArea();
            area.ShowPanel(SimulationPlace);
            coaching_ = true;
            // The coaching movie is numbered from 1. For example, the challenge at index 2 plays
            // d3.avi from the session's StreamDir.
            area.PlayFile(QString::fromStdString(form_.Session().StreamDir) +
                          QStringLiteral("d%1.avi").arg(current_ + 1));
        },
        Qt::QueuedConnection);
}

void ChallengeScreen::MovieEnded()
{
    // Movies not started for coaching are ignored. After coaching, the player is raised back above
    // the movie panel.
    if (!coaching_)
        return;
    stopCoaching();
    if (TTXDemoQEngine* player = form_.Simulations().PlayerIfMade())
        player->raise();
}

void ChallengeScreen::stopCoaching()
{
    // This can be called freely; it acts only while a coaching movie is on.
    if (!coaching_)
        return;
    coaching_ = false;
    TMovieArea& area = form_.MovieArea();
    area.StopAndClose();
    area.CollapsePanel();
}

void ChallengeScreen::Leave()
{
    TestScreen& test = form_.Test();
    test.TestScrollBox->hide();
    form_.Simulations().Hide();
    // Test mode is cleared only on a player that exists; none is made just for this.
    if (TTXDemoQEngine* player = form_.Simulations().PlayerIfMade())
        player->In_TestMode = false;
    stopCoaching();
    for (QWidget* control : std::initializer_list<QWidget*>{test.btnReference, test.btnHint, test.lblQuestionNum,
                                                           test.btnLeft, test.btnRight, test.btnMain, test.btnSteps})
        control->hide();
    test.HideFloatingWindows();
}

}  // namespace corvala
