// Taking a course: choosing it, its introduction, the movie pages playing real movies one after
// another, the directory, and the progress marks kept in the course assignment; driven as a
// student would on a real installation, with the desktop's message boxes scripted.
#include "aids/directory.h"
#include "aids/info_form.h"
#include "app/course_selection_screen.h"
#include "app/genesis_screen.h"
#include "app/login_screen.h"
#include "app/main_form.h"
#include "app/movie_area.h"
#include "app/movie_page_screen.h"
#include "app/movies_done.h"
#include "app/registration_screen.h"
#include "app/simulation_stage.h"
#include "course/t_index.h"
#include "course/speed_movie_button.h"
#include "course/tavrex_movie_panel.h"
#include "demo_installation.h"
#include "fake_dialogs.h"
#include "platform/ini_file.h"
#include "platform/video_panel.h"
#include "simulation/player/demo_q_engine.h"
#include "simulation/player/simulation_picture_view.h"
#include "simulation/simulation_writer.h"
#include "skins/image_button.h"
#include "skins/picture_box.h"
#include "store/assignments_table.h"
#include "store/users_table.h"
#include "testing/test_sessions_table.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace corvala {
namespace {

using namespace std::string_literals;
using testing::DemoFolder;
using testing::FakeDialogs;
using testing::FakeDisplay;
using testing::FakePower;

// A short course beside the demo's: page "Basics" with a button of a framed and a motion clip
// and a button of one framed clip, page "More" with one button whose clip is of a type that
// plays nothing (the course builder writes only types that play; the test changes it after).
const char* QuickCourse = R"({
  "id": "9", "title": "Quick Course", "testId": "QC900", "testTitle": "Quick Course Test",
  "folder": "quick", "introduction": {"file": "qcintro", "seconds": 1},
  "glossary": [],
  "pages": [
    {"title": "Basics", "buttons": [
      {"title": "First", "clips": [
        {"title": "Framed", "type": 257, "file": "qc01", "seconds": 1},
        {"title": "Motion", "type": 258, "file": "qc02", "seconds": 1}]},
      {"title": "Second", "clips": [{"title": "Framed again", "type": 257, "file": "qc03", "seconds": 1}]}]},
    {"title": "More", "buttons": [
      {"title": "Reading", "clips": [{"title": "Nothing to play", "type": 257, "file": "qc04", "seconds": 1}]}]}
  ]
})";

struct CourseFlow : ::testing::Test {
    DemoFolder demo;
    FakeDialogs dialogs;
    FakeDisplay display;
    FakePower power;
    std::unique_ptr<TForm1> form;

    CourseFlow()
    {
        const auto description = demo / "quick.json";
        std::ofstream(description) << QuickCourse;
        testing::BuildCourse(demo, description);
        EngineContext context;
        TIndex index(context, (demo / "data/quick/").string());
        const xbase::Status changed = index.ChangeClipInfo(2, 1, 1, "Nothing to play", "", "", "", "", "qc04", 0, 300);
        EXPECT_TRUE(changed.ok()) << changed.message();
    }

    std::string mediaOf(const std::string& file) const { return (demo / ("media/quick/" + file)).string(); }

    void start()
    {
        form = std::make_unique<TForm1>(ShellServices{dialogs, display, power, [] { return true; }, demo.path(),
                                                      (demo / "registry.ini").string(), [](const QString&) {}});
        ASSERT_FALSE(form->StartupFailed());
        ASSERT_EQ(form->LoadSkin(form->Config().GraphicDir, form->Config().SkinDir), QString());
        form->show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Registers Ann on a fresh installation, or signs her in again; the course list follows.
    void signIn()
    {
        if (form->CurrentScreen() == TScreenKind::skRegistration) {
            testing::SignUpAnn(form->Registration());
        } else {
            form->Login().edtUserName->setText(QStringLiteral("Ann"));
            form->Login().edtPassword->setText(QStringLiteral("Secret"));
            form->Login().btnLogin->click();
        }
        ASSERT_EQ(form->CurrentScreen(), TScreenKind::skCourseSelection);
    }

    // Starts the player, signs Ann in and goes on from the quick course's introduction.
    void openQuickCourse()
    {
        start();
        ASSERT_NO_FATAL_FAILURE(signIn());
        ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Quick Course")));
        form->Genesis().btnGenesisContinue->click();
    }

    void choose(const QString& title)
    {
        CourseSelectionScreen& courses = form->CourseSelection();
        const auto lines = courses.CourseListbox->findItems(title, Qt::MatchExactly);
        ASSERT_EQ(lines.size(), 1);
        courses.CourseListbox->setCurrentItem(lines.front());
        courses.btnSelectCourse->click();
    }

    static bool waitFor(const std::function<bool()>& condition, int milliseconds = 20000)
    {
        return QTest::qWaitFor(condition, milliseconds);
    }

    MoviePageScreen& moviePage() { return form->MoviePage(); }
    TMovieArea& area() { return form->MovieArea(); }

    bool onClip(int page, int button, int clip)
    {
        return form->CurrentScreen() == TScreenKind::skMoviePage && form->Session().CurrentPage == page &&
               form->Session().CurrentButton == button && moviePage().CurrentClip() == clip && area().PlayerOpen &&
               area().MediaPlayer1.Mode() == MediaPlayer::TMPModes::mpPlaying;
    }

    // The marks stored in Ann's assignment of the quick course, read as another program would.
    std::string storedMarks()
    {
        EngineContext context;
        UsersTable users(context, (demo / "data/").string());
        AssignmentsTable assignments(context, (demo / "data/").string());
        if (!assignments.GoToAssignment(users.UserbyName("Ann"), "9"))
            return "no assignment";
        const auto marks = assignments.GetBookmarks();
        return marks ? *marks : "unreadable";
    }

    void storeMarks(const std::string& marks)
    {
        EngineContext context;
        UsersTable users(context, (demo / "data/").string());
        AssignmentsTable assignments(context, (demo / "data/").string());
        ASSERT_TRUE(assignments.GoToAssignment(users.UserbyName("Ann"), "9"));
        ASSERT_TRUE(assignments.SetBookmarks(marks).ok());
    }

    std::vector<bool> panelStates()
    {
        std::vector<bool> done;
        TDirectory& directory = form->Directory();
        for (int line = 0; line < directory.lineCount(); ++line)
            if (!directory.isPage(line))
                done.push_back(directory.isDone(line));
        return done;
    }
    // Makes the clip a simulation of two screens: a click on the button of the first leads to
    // the second, which ends it.
    void makeSimulationClip(int page, int button, int clip)
    {
        SimulationModel model;
        TZone& target = model.Frames.emplace_back().AddZone();
        target.Number = 1;
        target.Kind = zkClick;
        target.TargetFrame = 2;
        target.Points[0] = {100, 100};
        target.Points[1] = {200, 150};
        TZone& end = model.Frames.emplace_back().AddZone();
        end = target;
        end.Number = 2;
        std::vector<QImage> screens(2, QImage(619, 325, QImage::Format_RGB32));
        for (std::size_t i = 0; i < screens.size(); ++i) {
            screens[i].fill(i == 0 ? Qt::lightGray : Qt::darkCyan);
            QPainter(&screens[i]).fillRect(100, 100, 100, 50, Qt::darkBlue);
        }
        const SimulationWriteResult written = WriteSimulation(model, screens);
        ASSERT_TRUE(written.ok()) << written.error;
        std::ofstream(mediaOf("qcsim.dqf"), std::ios::binary).write(written.file.constData(), written.file.size());
        EngineContext context;
        TIndex index(context, (demo / "data/quick/").string());
        ASSERT_TRUE(index.ChangeClipInfo(page, button, clip, "Try it", "", "", "", "", "qcsim", 0, 261).ok());
    }
};

TEST_F(CourseFlow, TheIntroductionPlaysAndTheMoviePagesFollowOnceWhicheverComesFirst)
{
    start();
    signIn();
    QSignalSpy entered(form.get(), &TForm1::ScreenEntered);
    choose(QStringLiteral("Quick Course"));
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skGenesis);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quick Course Test"));
    EXPECT_TRUE(area().MoviePanel->isVisible());
    EXPECT_EQ(area().MoviePanel->geometry(), QRect(form->Skin().moviePositions.largeGenesisMovie, QSize(320, 240)));
    ASSERT_TRUE(waitFor([this] { return area().MoviePanel->showsPicture(); }));

    // The movie ends while the student presses Continue.
    ASSERT_TRUE(waitFor([this] { return area().MediaPlayer1.Mode() == MediaPlayer::TMPModes::mpStopped; }));
    form->Genesis().btnGenesisContinue->click();
    QTest::qWait(300);
    int moviePages = 0;
    for (const auto& arguments : entered)
        moviePages += arguments.at(0).value<TScreenKind>() == TScreenKind::skMoviePage;
    EXPECT_EQ(moviePages, 1);
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skMoviePage);
    EXPECT_FALSE(form->Genesis().btnGenesisContinue->isVisible());
}

TEST_F(CourseFlow, ClipsPlayInTurnButtonsAreMarkedDoneAndTheMarksSurviveARestart)
{
    ASSERT_NO_FATAL_FAILURE(openQuickCourse());
    ASSERT_EQ(form->CurrentScreen(), TScreenKind::skMoviePage);
    const MoviePositions& positions = form->Skin().moviePositions;

    // A framed clip, then a motion clip, both showing their pictures.
    ASSERT_TRUE(waitFor([this] { return onClip(1, 1, 1) && area().MoviePanel->showsPicture(); }));
    EXPECT_EQ(area().MoviePanel->geometry(), QRect(positions.largeMovie, QSize(320, 240)));
    EXPECT_TRUE(area().MovieFrame->isVisible());
    ASSERT_TRUE(waitFor([this] { return onClip(1, 1, 2); }));
    EXPECT_EQ(area().MoviePanel->geometry(), QRect(positions.motionMovie, QSize(619, 325)));
    EXPECT_FALSE(area().MovieFrame->isVisible());

    // The first button is done, and stored as done at once; the flow goes on with the second.
    ASSERT_TRUE(waitFor([this] { return onClip(1, 2, 1); }));
    EXPECT_EQ(panelStates(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(moviePage().TavrexMoviePanel1->ActiveButton(), 1);
    EXPECT_EQ(storedMarks(), "\0\1\0\0\0"s);

    // The next page's clip plays nothing: the flow waits for Play.
    ASSERT_TRUE(waitFor([this] { return form->Session().CurrentPage == 2 && !area().PlayerOpen; }));
    QTest::qWait(300);
    EXPECT_EQ(form->Session().CurrentPage, 2);
    EXPECT_EQ(moviePage().PageName->text(), QStringLiteral("More"));
    moviePage().BtnPlay->click();

    // That was the last button: training complete, back on the first page, nothing playing.
    EXPECT_TRUE(form->MoviesDone().isVisible());
    EXPECT_EQ(form->Session().CurrentPage, 1);
    EXPECT_EQ(form->Session().CurrentButton, 1);
    EXPECT_FALSE(area().PlayerOpen);
    EXPECT_EQ(panelStates(), (std::vector<bool>{true, true, true}));
    form.reset();
    EXPECT_EQ(storedMarks(), "\0\1\1\0\1"s);

    // The next run shows them as they were and stores them unchanged.
    dialogs.shown.clear();
    ASSERT_NO_FATAL_FAILURE(openQuickCourse());
    EXPECT_EQ(panelStates(), (std::vector<bool>{true, true, true}));
    form.reset();
    EXPECT_EQ(storedMarks(), "\0\1\1\0\1"s);
}

TEST_F(CourseFlow, StoredMarksOfTheWrongLengthAreReadAsFarAsTheyGo)
{
    start();
    signIn();
    form.reset();
    storeMarks("\0\0\1"s);
    ASSERT_NO_FATAL_FAILURE(openQuickCourse());
    EXPECT_EQ(panelStates(), (std::vector<bool>{false, true, false}));
    form.reset();
    EXPECT_EQ(storedMarks(), "\0\0\1\0\0"s);
}

TEST_F(CourseFlow, StopThenPlayStartsTheNextClipAndPauseTwiceResumes)
{
    ASSERT_NO_FATAL_FAILURE(openQuickCourse());
    ASSERT_TRUE(waitFor([this] { return onClip(1, 1, 1); }));
    moviePage().btnPause->click();
    EXPECT_EQ(area().MediaPlayer1.Mode(), MediaPlayer::TMPModes::mpPaused);
    moviePage().btnPause->click();
    EXPECT_EQ(area().MediaPlayer1.Mode(), MediaPlayer::TMPModes::mpPlaying);
    moviePage().btnStop->click();
    EXPECT_FALSE(area().PlayerOpen);
    EXPECT_FALSE(area().MoviePanel->isVisible());
    QTest::qWait(1500);
    EXPECT_EQ(moviePage().CurrentClip(), 1);
    moviePage().BtnPlay->click();
    EXPECT_TRUE(waitFor([this] { return onClip(1, 1, 2); }));
}

TEST_F(CourseFlow, AMissingOrDamagedClipIsNamedAndTheFlowGoesOn)
{
    std::filesystem::remove(mediaOf("qc01.avi"));
    std::ofstream(mediaOf("qc02.avi"), std::ios::trunc) << "RIFF....AVI LIST";
    ASSERT_NO_FATAL_FAILURE(openQuickCourse());
    ASSERT_TRUE(waitFor([this] { return onClip(1, 2, 1); }));
    const QStringList shown = dialogs.texts();
    ASSERT_EQ(shown.size(), 2) << shown.join('|').toStdString();
    EXPECT_TRUE(shown[0].contains(QString::fromStdString(mediaOf("qc01.avi"))));
    EXPECT_TRUE(shown[1].contains(QString::fromStdString(mediaOf("qc02.avi"))));
    for (const QString& text : shown)
        EXPECT_FALSE(text.endsWith(QStringLiteral(".."))) << text.toStdString();
    EXPECT_EQ(panelStates(), (std::vector<bool>{true, false, false}));
}

TEST_F(CourseFlow, TheDirectoryJumpsAndTicksButtonsOff)
{
    ASSERT_NO_FATAL_FAILURE(openQuickCourse());
    form->DirectoryField->click();
    TDirectory& directory = form->Directory();
    ASSERT_TRUE(directory.isVisible());
    ASSERT_EQ(directory.lineCount(), 5);

    // A right click on a button's line ticks it off, on the panel too; a heading does not change.
    ASSERT_TRUE(directory.OnToggle);
    directory.setMark(2, true);
    directory.OnToggle(2, true);
    EXPECT_EQ(moviePage().Marks()->bytes(), "\0\0\1\0\0"s);
    EXPECT_EQ(storedMarks(), "\0\0\1\0\0"s);

    directory.OnJump(2, 1);
    EXPECT_EQ(form->Session().CurrentPage, 2);
    EXPECT_EQ(moviePage().PageName->text(), QStringLiteral("More"));
    form.reset();
    EXPECT_EQ(storedMarks(), "\0\0\1\0\0"s);
}

// Keys a student uses on the movie pages, sent to the active window as the keyboard sends them.
TEST_F(CourseFlow, TheKeyboardMovesThroughButtonsAndPagesDrivesThePlayerAndTheStudyWindows)
{
    ASSERT_NO_FATAL_FAILURE(openQuickCourse());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_TRUE(waitFor([this] { return onClip(1, 1, 1); }));
    const auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::AltModifier) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), key, modifiers);
    };
    const auto at = [this](int page, int button) {
        return form->Session().CurrentPage == page && form->Session().CurrentButton == button;
    };

    // The player buttons, pressed by their keys as by a click.
    press(Qt::Key_U);
    EXPECT_TRUE(waitFor([this] { return area().MediaPlayer1.Mode() == MediaPlayer::TMPModes::mpPaused; }, 2000));
    press(Qt::Key_Y);
    EXPECT_TRUE(waitFor([this] { return onClip(1, 1, 1); }, 2000));

    // The next and previous button of the course, across pages, and the pages themselves; the
    // focus follows to the panel's current button.
    press(Qt::Key_N);
    EXPECT_TRUE(waitFor([this] { return onClip(1, 2, 1); }));
    EXPECT_EQ(QApplication::focusWidget(), moviePage().TavrexMoviePanel1->button(1));
    press(Qt::Key_N);
    EXPECT_TRUE(waitFor([&] { return at(2, 1); }));
    EXPECT_EQ(moviePage().PageName->text(), QStringLiteral("More"));
    press(Qt::Key_N);
    EXPECT_TRUE(at(2, 1)) << "there is no button after the last";
    press(Qt::Key_P);
    EXPECT_TRUE(waitFor([this] { return onClip(1, 2, 1); }));
    press(Qt::Key_PageDown, Qt::NoModifier);
    EXPECT_TRUE(waitFor([&] { return at(2, 1); }));
    press(Qt::Key_PageUp);
    EXPECT_TRUE(waitFor([this] { return onClip(1, 1, 1); }));
    press(Qt::Key_PageUp, Qt::NoModifier);
    EXPECT_TRUE(at(1, 1)) << "there is no page before the first";

    // Tab goes on from a button of the panel to the next one, and Enter presses the focused
    // button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), moviePage().TavrexMoviePanel1->button(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(waitFor([this] { return onClip(1, 2, 1); }));

    // A study window opens by its key, takes the keyboard, and Escape closes it and gives the
    // keyboard back; the movie paused for it plays on.
    press(Qt::Key_D);
    TDirectory& directory = form->Directory();
    ASSERT_TRUE(waitFor([&directory] { return directory.isVisible() && directory.isActiveWindow(); }, 2000));
    EXPECT_EQ(area().MediaPlayer1.Mode(), MediaPlayer::TMPModes::mpPaused);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(directory.isVisible());
    EXPECT_TRUE(waitFor([this] { return form->isActiveWindow(); }, 2000));
    EXPECT_EQ(area().MediaPlayer1.Mode(), MediaPlayer::TMPModes::mpPlaying);
}

TEST_F(CourseFlow, ASimulationClipWaitsForTheRightActionAndAWrongOneIsToldForAMoment)
{
    ASSERT_NO_FATAL_FAILURE(makeSimulationClip(2, 1, 1));

    ASSERT_NO_FATAL_FAILURE(openQuickCourse());
    ASSERT_TRUE(waitFor([this] { return onClip(1, 1, 1); }));
    moviePage().GoToPageButton(2, 1, true);
    TTXDemoQEngine& player = form->Simulations().TXDemoQEngine1();
    ASSERT_TRUE(player.isVisible());
    EXPECT_EQ(player.geometry(), QRect(form->Skin().moviePositions.motionMovie, QSize(619, 325)));
    EXPECT_FALSE(area().MoviePanel->isVisible());
    EXPECT_FALSE(area().PlayerOpen);

    // A wrong click: the skin's picture for a wrong answer, until it closes by itself.
    bool told = false;
    QSize toldSize;
    QTimer::singleShot(200, [&] {
        TInfoForm& info = form->Simulations().InfoForm();
        told = info.isVisible();
        toldSize = info.size();
    });
    QTest::mouseClick(player.GIFImage1, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(told);
    EXPECT_EQ(toldSize, QImage::fromData(form->Skin().incorrectPicture.value_or(QByteArray())).size());
    EXPECT_FALSE(form->Simulations().InfoForm().isVisible());
    EXPECT_TRUE(player.isVisible());
    EXPECT_EQ(player.currentFrame(), 1);

    // The right one ends the simulation, and with it the course's last button.
    QTest::mouseClick(player.GIFImage1, Qt::LeftButton, {}, QPoint(150, 120));
    ASSERT_TRUE(waitFor([this] { return form->MoviesDone().isVisible(); }));
    EXPECT_FALSE(player.isVisible());
    EXPECT_EQ(panelStates(), (std::vector<bool>{false, false, true}));
}

TEST_F(CourseFlow, PlayPassesOverAnUnsolvedSimulationToTheNextMovieAndPutsTheSimulationAway)
{
    ASSERT_NO_FATAL_FAILURE(makeSimulationClip(1, 1, 1));
    ASSERT_NO_FATAL_FAILURE(openQuickCourse());
    TTXDemoQEngine& player = form->Simulations().TXDemoQEngine1();
    ASSERT_TRUE(waitFor([&] { return player.isVisible(); }));
    moviePage().BtnPlay->click();
    ASSERT_TRUE(waitFor([this] { return onClip(1, 1, 2); }));
    EXPECT_FALSE(player.isVisible());
    EXPECT_FALSE(form->Simulations().Active());
    // Its verdicts reach nobody: the right action no longer moves the course on.
    QTest::mouseClick(player.GIFImage1, Qt::LeftButton, {}, QPoint(150, 120));
    QCoreApplication::processEvents();
    EXPECT_TRUE(onClip(1, 1, 2));
}

TEST_F(CourseFlow, AMediumThatIsNotInTheDriveIsAskedForUntilCancel)
{
    // Course.ini names another course: asked for even though the introduction movie is there.
    IniFile(mediaOf("Course.ini")).writeString("Main", "CourseId", "1");
    start();
    signIn();
    dialogs.answer(true);
    dialogs.answer(false);
    choose(QStringLiteral("Quick Course"));
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skCourseSelection);
    EXPECT_EQ(dialogs.texts(),
              QStringList(2, QStringLiteral(
                                 "Quick Course is currently not in the CD-ROM tray. Please insert it and then click on OK.")));

    // Without Course.ini the introduction movie is the proof.
    std::filesystem::remove(mediaOf("Course.ini"));
    choose(QStringLiteral("Quick Course"));
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skGenesis);
}

}  // namespace
}  // namespace corvala
