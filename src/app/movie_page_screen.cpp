/*
 * Runs the movie pages. Enter builds the course directory and the progress marks once per course,
 * fills the panel for the current page and starts Timer1, whose single 100 ms shot calls
 * AdvanceClip. GoToPageButton makes a page and button current, and PlayCurrentClip shows the clip
 * numbered currentClip_ as a framed movie, a motion movie or a simulation. The end of a movie, a
 * solved or unreadable simulation, and Play with nothing open all lead to AdvanceClip: it plays
 * the button's next clip, or marks the button done, saves the marks and goes on to the next
 * directory line. The flags playingClip_, advancing_ and handlingVcr_ keep these calls from
 * running inside themselves while processEvents runs.
 */
#include "movie_page_screen.h"

#include "aids/directory.h"
#include "busy_flag.h"
#include "challenge_screen.h"
#include "interact_aid.h"
#include "course/clip_kind.h"
#include "course/speed_movie_button.h"
#include "course/movie_panel_look.h"
#include "course/tavrex_movie_panel.h"
#include "course/t_index.h"
#include "main_form.h"
#include "movie_area.h"
#include "movies_done.h"
#include "notice_form.h"
#include "platform/text.h"
#include "screen_controls.h"
#include "simulation/player/demo_q_engine.h"
#include "simulation_stage.h"
#include "store/t_assignment.h"
#include "store/t_courses.h"
#include "store/t_user.h"
#include "store_failure.h"
#include "testing/t_test_session.h"

#include <QCoreApplication>
#include <QLabel>
#include <QShortcut>

namespace corvala {

namespace {

// Passed to StartTest for the session opened when the screen is entered with no course session
// open.
constexpr int VisitSession = 20;
const QString NotAssigned = QStringLiteral("User is not assigned to the course");

}  // namespace

MoviePageScreen::MoviePageScreen(TForm1& form)
    : TavrexMoviePanel1(new TTavrexMoviePanel(&form)), PageName(new QLabel(&form)),
      BtnPlay(MakeScreenButton(&form, {400, 345, 62, 26}, tr("Play"))),
      btnPause(MakeScreenButton(&form, {466, 345, 62, 26}, tr("Pause"))),
      btnStop(MakeScreenButton(&form, {532, 345, 62, 26}, tr("Stop"))), form_(form)
{
    // The panel waits hidden at 1 × 1; Enter gives it the skin's geometry.
    TavrexMoviePanel1->setGeometry(0, 0, 1, 1);
    TavrexMoviePanel1->hide();
    TavrexMoviePanel1->setArrowLeftMargin(-8);
    TavrexMoviePanel1->setArrowTopMargin(2);
    TavrexMoviePanel1->setStretchBackground(true);
    TavrexMoviePanel1->setTopMargin(0);
    TavrexMoviePanel1->setLeftMargin(10);
    // The panel reports a zero-based index; the handler turns it into a one-based button.
    connect(TavrexMoviePanel1, &TTavrexMoviePanel::OnActiveBtnChgEvent, this,
            [this](TTavrexMoviePanel*, int index) { TavrexMoviePanel1ActiveBtnChgEvent(index); });
    PageName->setGeometry(12, 345, 380, 24);
    PageName->setTextFormat(Qt::PlainText);
    PageName->hide();
    for (ImageButton* button : {BtnPlay, btnPause, btnStop})
        connect(button, &QAbstractButton::clicked, this, [this, button] { VCRClick(button); });
    GiveShortcut(*BtnPlay, Qt::ALT | Qt::Key_Y);
    GiveShortcut(*btnPause, Qt::ALT | Qt::Key_U);
    GiveShortcut(*btnStop, Qt::ALT | Qt::Key_S);
    // Each shortcut is made disabled; Enter enables them and Leave disables them, so they act only
    // while the screen is shown.
    addKey(Qt::ALT | Qt::Key_N, &MoviePageScreen::stepButton, 1);
    addKey(Qt::ALT | Qt::Key_P, &MoviePageScreen::stepButton, -1);
    for (const QKeyCombination next : {QKeyCombination(Qt::Key_PageDown), Qt::ALT | Qt::Key_PageDown})
        addKey(next, &MoviePageScreen::stepPage, 1);
    for (const QKeyCombination previous : {QKeyCombination(Qt::Key_PageUp), Qt::ALT | Qt::Key_PageUp})
        addKey(previous, &MoviePageScreen::stepPage, -1);
    // Enter starts the one shot; its timeout restarts the flow through AdvanceClip.
    Timer1.setSingleShot(true);
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &MoviePageScreen::AdvanceClip);
}

MoviePageScreen::~MoviePageScreen() = default;

void MoviePageScreen::addKey(const QKeySequence& keys, void (MoviePageScreen::*step)(int), int direction)
{
    // The shortcut is parented to the main form, which owns it.
    auto* shortcut = new QShortcut(keys, &form_);
    shortcut->setEnabled(false);
    connect(shortcut, &QShortcut::activated, this, [this, step, direction] { (this->*step)(direction); });
    keys_.push_back(shortcut);
}

void MoviePageScreen::stepButton(int direction)
{
    const TShellSession& session = form_.Session();
    // When no line holds the current button, there is nothing to step from.
    const auto current = directory_.lineOf(session.CurrentPage, session.CurrentButton);
    if (!current)
        return;
    // Page lines are passed over: they hold no clips.
    for (auto line = static_cast<std::ptrdiff_t>(*current) + direction;
         line >= 0 && line < static_cast<std::ptrdiff_t>(directory_.size()); line += direction) {
        const CourseDirectory::Line& target = directory_[static_cast<std::size_t>(line)];
        if (target.isPage())
            continue;
        form_.HideStudyWindows();
        GoToPageButton(target.page, target.button, true);
        focusActiveButton();
        return;
    }
}

void MoviePageScreen::stepPage(int direction)
{
    const TIndex* index = form_.Index();
    const int page = form_.Session().CurrentPage + direction;
    // Pages are numbered from 1. Stepping before the first page, past the last, or with no index
    // does nothing; otherwise the new page opens on its first button.
    if (!index || page < 1 || page > index->PageCount())
        return;
    form_.HideStudyWindows();
    GoToPageButton(page, 1, true);
    focusActiveButton();
}

void MoviePageScreen::focusActiveButton()
{
    // A simulation gives the focus to its own first field.
    if (form_.CurrentScreen() != TScreenKind::skMoviePage || form_.Simulations().Active())
        return;
    // button() may return no button for the active index; then the focus stays where it is.
    if (TSpeedMovieButton* button = TavrexMoviePanel1->button(TavrexMoviePanel1->ActiveButton()))
        button->setFocus(Qt::OtherFocusReason);
}

void MoviePageScreen::ApplySkin(const TSkin& skin)
{
    ApplyMoviePanelLook(*TavrexMoviePanel1, skin);
    // While another screen is shown the panel keeps its 1 × 1 geometry; Enter places it.
    if (form_.CurrentScreen() == TScreenKind::skMoviePage)
        TavrexMoviePanel1->setGeometry(skin.movieButtonCords);
    QPalette colors = PageName->palette();
    colors.setColor(QPalette::WindowText, ToQColor(skin.colors.DarkColor));
    PageName->setPalette(colors);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(20);
    font.setBold(true);
    PageName->setFont(font);
    SetButtonImage(BtnPlay, skin, SkinButton::Play);
    SetButtonImage(btnPause, skin, SkinButton::Pause);
    SetButtonImage(btnStop, skin, SkinButton::Stop);
}

void MoviePageScreen::Enter()
{
    form_.SetCurrentScreen(TScreenKind::skMoviePage);
    TShellSession& session = form_.Session();
    // A visit session is opened only when none is open yet; a failed attempt leaves it empty, so
    // the next Enter tries again.
    if (!session.OpenCourseSessionId)
        openVisitSession();
    // 0 stands in for a missing user id or session id.
    ShowStoreFailure(form_.Dialogs(), form_.Users().SetStatus(session.CurrentUserId.value_or(0), StatusInMovies,
                                                              session.OpenCourseSessionId.value_or(0)));
    // The directory and marks are built once per course; ForgetCourse clears marks_, so the next
    // Enter builds them again.
    if (!marks_)
        buildDirectory();
    form_.ReadBookmarkInfo();

    form_.DrawBackground(SkinBackground::MoviePage);
    for (ImageButton* field : {form_.AboutField, form_.MinimizeField, form_.Exitfield})
        field->hide();
    for (ImageButton* field : {form_.btnHelp2, form_.btnMinimize2, form_.btnClose2})
        field->show();

    selectDirectoryLine();
    fillPanel();
    TavrexMoviePanel1->setGeometry(form_.Skin().movieButtonCords);
    TavrexMoviePanel1->show();
    PageName->show();
    showFields(true);
    for (ImageButton* button : {BtnPlay, btnPause, btnStop})
        button->show();
    // Session buttons count from 1, panel indexes from 0.
    setActiveButton(session.CurrentButton - 1);
    for (QShortcut* key : keys_)
        key->setEnabled(true);
    focusActiveButton();

    // The clip that was playing when the screen was left starts again.
    if (currentClip_ > 0)
        --currentClip_;
    // Once the training is complete, Enter starts no clip; the Play button goes on from there.
    if (!trainingComplete_)
        Timer1.start();
}

void MoviePageScreen::Leave()
{
    // The timer is stopped first, so a pending shot cannot call AdvanceClip after the screen is
    // gone.
    Timer1.stop();
    for (QShortcut* key : keys_)
        key->setEnabled(false);
    form_.HideStudyWindows();
    form_.Interact().Hide();
    for (ImageButton* field : {form_.btnHelp2, form_.btnMinimize2, form_.btnClose2})
        field->hide();
    for (ImageButton* field : {form_.AboutField, form_.MinimizeField, form_.Exitfield})
        field->show();
    PageName->hide();
    showFields(false);
    for (ImageButton* button : {BtnPlay, btnPause, btnStop})
        button->hide();
    TMovieArea& area = form_.MovieArea();
    area.HideFrame();
    TavrexMoviePanel1->hide();
    // The panel keeps its position but shrinks to 1 × 1.
    TavrexMoviePanel1->setGeometry(TavrexMoviePanel1->x(), TavrexMoviePanel1->y(), 1, 1);
    // The movie is closed without an end report, so leaving never moves the pages on.
    area.StopAndClose();
    area.CollapsePanel();
    form_.Simulations().Hide();
}

void MoviePageScreen::showFields(bool visible)
{
    form_.DirectoryField->setVisible(visible);
    form_.ChallengeField->setVisible(visible);
    form_.TestField->setVisible(visible);
    form_.SearchField->setVisible(visible);
    form_.InteractField->setVisible(visible);
}

void MoviePageScreen::openVisitSession()
{
    if (!courseAssignmentCurrent()) {
        form_.NoticeForm().ShowNotice(NotAssigned);
        return;
    }
    TAssignment& assignments = form_.Assignments();
    const std::int32_t assignmentId = assignments.GetAssignmentId();
    TTestSession& sessions = form_.TestSessions();
    // AddTestSession gives either the new session id or the failure status.
    const auto added = sessions.AddTestSession(assignmentId);
    if (!added) {
        ShowStoreFailure(form_.Dialogs(), added.status());
        return;
    }
    form_.Session().OpenCourseSessionId = *added;
    // SetLastActive runs only when StartTest succeeded and the assignment can be made current
    // again; the first failure is the one passed to ShowStoreFailure.
    xbase::Status recorded = sessions.StartTest(VisitSession, 0);
    if (recorded && courseAssignmentCurrent())
        recorded = assignments.SetLastActive(*added);
    ShowStoreFailure(form_.Dialogs(), recorded);
}

bool MoviePageScreen::courseAssignmentCurrent()
{
    const TShellSession& session = form_.Session();
    // The course record is made current first; the result is whether the user's assignment for
    // that course is found.
    form_.Courses().GoToCourseId(session.SelectedCourseId);
    return form_.Assignments().GoToAssignment(session.CurrentUserId.value_or(0), session.SelectedCourseId);
}

void MoviePageScreen::buildDirectory()
{
    // Without an index the directory is empty and has no lines.
    directory_ = form_.Index() ? CourseDirectory::FromIndex(*form_.Index()) : CourseDirectory();
    // The marks hold the directory's lines followed by the challenges'.
    ChallengeScreen& challenges = form_.Challenge();
    const std::size_t challengeCount = challenges.BuildList();
    // Stored marks are absent when there is no assignment, the read fails, or nothing is stored.
    marks_.emplace(directory_, challengeCount, storedMarks());
    challenges.ShowMarks(*marks_);
    TDirectory& window = form_.Directory();
    window.clear();
    for (std::size_t line = 0; line < directory_.size(); ++line) {
        const CourseDirectory::Line& entry = directory_[line];
        if (entry.isPage()) {
            // Lets the window handle events at each page while a long directory is filled.
            QCoreApplication::processEvents();
            window.addPage(QString::fromStdString(entry.title), entry.page);
        } else {
            window.addButton(QString::fromStdString(entry.title), entry.page, entry.button, marks_->done(line));
        }
    }
}

std::optional<std::string> MoviePageScreen::storedMarks()
{
    if (!courseAssignmentCurrent()) {
        form_.NoticeForm().ShowNotice(NotAssigned);
        return std::nullopt;
    }
    const auto bookmarks = form_.Assignments().GetBookmarks();
    if (!bookmarks) {
        ShowStoreFailure(form_.Dialogs(), bookmarks.status());
        return std::nullopt;
    }
    // An empty stored value counts as no marks at all.
    if (bookmarks->empty())
        return std::nullopt;
    return *bookmarks;
}

void MoviePageScreen::ForgetCourse()
{
    // With currentClip_ at 0 the next Enter does not step it back, and AdvanceClip raises it to 1,
    // the first clip.
    marks_.reset();
    directory_ = CourseDirectory();
    currentClip_ = 0;
    trainingComplete_ = false;
}

void MoviePageScreen::SaveProgressMarks()
{
    // Nothing is written before the marks exist or without the user's assignment; a failed write
    // is only logged.
    if (!marks_)
        return;
    if (!courseAssignmentCurrent())
        return;
    const xbase::Status saved = form_.Assignments().SetBookmarks(marks_->bytes());
    if (!saved)
        qWarning("The progress marks could not be saved: %s", saved.message().c_str());
}

void MoviePageScreen::selectDirectoryLine()
{
    const TShellSession& session = form_.Session();
    if (const auto line = directory_.lineOf(session.CurrentPage, session.CurrentButton))
        form_.Directory().selectLine(static_cast<int>(*line));
}

void MoviePageScreen::fillPanel()
{
    const int page = form_.Session().CurrentPage;
    const TIndex* index = form_.Index();
    // Lines are hidden while captions and states are set, then exactly the page's button count is
    // shown.
    TavrexMoviePanel1->setLinesVisible(0);
    const int buttons = index ? index->ButtonCount(page) : 0;
    for (int button = 1; button <= buttons; ++button) {
        TavrexMoviePanel1->SetButtonCaption(button - 1, QString::fromStdString(index->GetButton(page, button)));
        const auto line = directory_.lineOf(page, button);
        // State 1 marks a done button and 0 one that is not done; a button with no directory line
        // or no marks is shown as not done.
        TavrexMoviePanel1->SetButtonState(button - 1, line && marks_ && marks_->done(*line) ? 1 : 0);
    }
    TavrexMoviePanel1->setLinesVisible(buttons);
    PageName->setText(index ? QString::fromStdString(index->GetPage(page)) : QString());
}

void MoviePageScreen::setActiveButton(int index)
{
    if (TavrexMoviePanel1->ActiveButton() != index)
        TavrexMoviePanel1->setActiveButton(index);
}

void MoviePageScreen::TavrexMoviePanel1ActiveBtnChgEvent(int index)
{
    form_.HideStudyWindows();
    GoToPageButton(form_.Session().CurrentPage, index + 1, true);
}

void MoviePageScreen::GoToPageButton(int page, int button, bool play)
{
    TMovieArea& area = form_.MovieArea();
    // A playing movie is stopped without an end report, unless a simulation is active.
    if (!form_.Simulations().Active() && area.MediaPlayer1.Mode() == MediaPlayer::TMPModes::mpPlaying)
        area.StopPlaying();
    form_.Simulations().Hide();
    TShellSession& session = form_.Session();
    const bool pageChanged = session.CurrentPage != page;
    // Clips of a button are numbered from 1, so a new button starts at its first clip.
    currentClip_ = 1;
    session.CurrentPage = page;
    session.CurrentButton = button == 0 ? 1 : button;
    // When the movie pages are not shown, only the session moves and the screen is asked for;
    // nothing more is done here.
    if (form_.CurrentScreen() != TScreenKind::skMoviePage) {
        form_.ShowScreen(TScreenKind::skMoviePage);
        return;
    }
    selectDirectoryLine();
    if (pageChanged)
        fillPanel();
    setActiveButton(session.CurrentButton - 1);
    if (play)
        PlayCurrentClip();
}

void MoviePageScreen::PlayCurrentClip()
{
    // A nested call made while processEvents runs returns at once.
    if (playingClip_)
        return;
    const BusyFlag busy(playingClip_);
    if (TMoviesDone* moviesDone = form_.MoviesDoneIfMade())
        moviesDone->hide();
    const TShellSession& session = form_.Session();
    const TIndex* index = form_.Index();
    const TMoviePageLinkList* clip =
        index ? index->GetClip(session.CurrentPage, session.CurrentButton, currentClip_) : nullptr;
    // With no index or no such clip, the kind is Nothing.
    const ClipKind kind = clip ? ClipKindOf(clip->ClipType) : ClipKind::Nothing;

    TMovieArea& area = form_.MovieArea();
    if (area.PlayerOpen)
        area.StopAndClose();
    // A simulation passed over unsolved is put away with its verdicts, whatever comes next.
    form_.Simulations().Hide();
    const MoviePositions& positions = form_.Skin().moviePositions;
    switch (kind) {
    case ClipKind::FramedMovie:
        // A framed movie plays at 320 × 240 with the frame behind it; a motion movie plays at 619
        // × 325 without a frame.
        area.ShowPanel({positions.largeMovie, QSize(320, 240)});
        area.ShowFrame(positions.largeMovieFrame);
        break;
    case ClipKind::MotionMovie:
        area.ShowPanel({positions.motionMovie, QSize(619, 325)});
        area.HideFrame();
        break;
    case ClipKind::Simulation:
        area.CollapsePanel();
        area.HideFrame();
        playSimulation(clip->FileName);
        return;
    case ClipKind::Nothing:
        // Nothing plays: the flow waits for the student (Play goes on).
        area.CollapsePanel();
        area.HideFrame();
        return;
    }
    // Event handling may have left the screen, so the movie starts only if the pages are still
    // shown.
    QCoreApplication::processEvents();
    if (form_.CurrentScreen() != TScreenKind::skMoviePage)
        return;
    // The file name is the stream directory, the clip's file name and ".avi" joined.
    area.PlayFile(QString::fromStdString(session.StreamDir + clip->FileName + ".avi"));
}

void MoviePageScreen::playSimulation(const std::string& fileName)
{
    // Event handling may have left the screen, so the simulation starts only if the pages are
    // still shown.
    QCoreApplication::processEvents();
    if (form_.CurrentScreen() != TScreenKind::skMoviePage)
        return;
    const QString file = QString::fromStdString(form_.Session().StreamDir + fileName + ".dqf");
    const QRect where(form_.Skin().moviePositions.motionMovie, QSize(619, 325));
    SimulationStage& simulations = form_.Simulations();
    // A solved simulation goes on through SimulationSolved; a wrong attempt shows the incorrect
    // notice.
    const SimulationLoad load = simulations.Start(file, true, where,
                                                  {[this] { SimulationSolved(); }, [&simulations] { simulations.ShowIncorrect(); }});
    // A simulation that cannot be read is passed over as a movie that cannot be played is.
    if (load.outcome == SimulationLoad::Outcome::Failed)
        QMetaObject::invokeMethod(this, &MoviePageScreen::AdvanceClip, Qt::QueuedConnection);
}

void MoviePageScreen::SimulationSolved()
{
    form_.Simulations().Hide();
    AdvanceClip();
}

void MoviePageScreen::MovieEnded()
{
    AdvanceClip();
}

void MoviePageScreen::AdvanceClip()
{
    if (playingClip_ || advancing_ || form_.CurrentScreen() != TScreenKind::skMoviePage)
        return;
    const BusyFlag busy(advancing_);
    const TShellSession& session = form_.Session();
    const TIndex* index = form_.Index();
    // Example: a button with 2 clips and currentClip_ at 2 gives 3, which is more than 2, so the
    // button is finished.
    ++currentClip_;
    if (index && index->ClipCount(session.CurrentPage, session.CurrentButton) >= currentClip_) {
        PlayCurrentClip();
        return;
    }
    // The button is finished.
    auto line = directory_.lineOf(session.CurrentPage, session.CurrentButton);
    if (line) {
        marks_->setDone(*line, true);
        SaveProgressMarks();
        form_.Directory().setMark(static_cast<int>(*line), true);
        TavrexMoviePanel1->SetButtonState(session.CurrentButton - 1, 1);
    } else {
        // With no line for the button, the line found for the page with button 0 is used, and the
        // flow goes on after it.
        line = directory_.lineOf(session.CurrentPage, 0);
    }
    if (!line)
        return;
    if (*line + 1 >= directory_.size()) {
        finishTraining();
        return;
    }
    const CourseDirectory::Line& next = directory_[*line + 1];
    form_.Directory().selectLine(static_cast<int>(*line + 1));
    // A button 0 from the next line is turned by GoToPageButton into the page's first button.
    GoToPageButton(next.page, next.button, true);
}

void MoviePageScreen::finishTraining()
{
    form_.Simulations().Hide();
    // The player is stopped and the display window and frame are hidden; the flow then returns to
    // the first button of page 1 without playing it.
    form_.MovieArea().OldButtonStopFn();
    currentClip_ = 1;
    trainingComplete_ = true;
    GoToPageButton(1, 1, false);
    form_.MoviesDone().show();
}

void MoviePageScreen::VCRClick(QObject* sender)
{
    // A click that comes while another is being handled is ignored.
    if (handlingVcr_)
        return;
    const BusyFlag busy(handlingVcr_);
    TMovieArea& area = form_.MovieArea();
    if (sender == btnStop) {
        if (area.PlayerOpen)
            area.OldButtonStopFn();
    } else if (sender == btnPause) {
        if (area.PlayerOpen)
            area.PausePlayer();
    } else if (sender == BtnPlay) {
        // With a movie open, Play resumes it; with nothing open, the flow goes on to the next
        // clip.
        if (area.PlayerOpen)
            area.MediaPlayer1.Play();
        else
            AdvanceClip();
    }
}

void MoviePageScreen::DirectoryMarkChanged(std::size_t line, bool done)
{
    // Before the marks exist, or for a line past the directory's end, nothing changes.
    if (!marks_ || line >= directory_.size())
        return;
    marks_->setDone(line, done);
    SaveProgressMarks();
    const CourseDirectory::Line& changed = directory_[line];
    // The panel shows only the current page, so only a line on that page changes a button's state.
    if (changed.page == form_.Session().CurrentPage)
        TavrexMoviePanel1->SetButtonState(changed.button - 1, done ? 1 : 0);
}

void MoviePageScreen::ChallengeMarkChanged(std::size_t challenge, bool done)
{
    if (!marks_)
        return;
    marks_->setChallengeDone(challenge, done);
    SaveProgressMarks();
}

}  // namespace corvala
