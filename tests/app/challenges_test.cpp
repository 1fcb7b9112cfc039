// Challenges: the simulation questions of a course's test practised beside its movie pages, with
// their done marks kept in the course assignment, Next and Previous, the wrong-answer window and
// its coaching movie; on a real installation, driven through the screens offscreen.
#include "aids/challenges_form.h"
#include "aids/special_list_box.h"
#include "aids/steps_form.h"
#include "app/challenge_incorrect.h"
#include "app/challenge_screen.h"
#include "app/course_selection_screen.h"
#include "aids/directory.h"
#include "aids/glossary_forms.h"
#include "app/genesis_screen.h"
#include "app/glossary_aid.h"
#include "app/login_screen.h"
#include "app/main_form.h"
#include "app/movie_area.h"
#include "app/movie_page_screen.h"
#include "app/movies_done.h"
#include "app/registration_screen.h"
#include "app/simulation_stage.h"
#include "app/test_screen.h"
#include "course/course_directory.h"
#include "course_session.h"
#include "fake_dialogs.h"
#include "modal_watcher.h"
#include "simulation/player/demo_q_engine.h"
#include "simulation/player/simulation_picture_view.h"
#include "skins/image_button.h"
#include "skins/skin.h"
#include "store/assignments_table.h"
#include "store/users_table.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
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
using testing::ModalWatcher;

// One page of one button; a test of a single choice, a simulation, a multiple choice and another
// simulation. The first simulation has a coaching movie. Each simulation ends on a click into its
// top-left corner; a click elsewhere is wrong.
const char* PracticeCourse = R"({
  "id": "7", "title": "Practice Course", "testId": "PR700", "testTitle": "Practice Course Test",
  "folder": "practice", "introduction": {"file": "printro", "seconds": 1},
  "glossary": [],
  "pages": [{"title": "Only", "buttons": [
      {"title": "One", "clips": [{"title": "Framed", "type": 257, "file": "pr01", "seconds": 1}]}]}],
  "test": {"questions": [
    {"type": "single", "title": "Adding", "question": "Which formula adds?", "answers": ["A1+B1", "=A1+B1"], "answer": 2},
    {"type": "simulation", "title": "Corner", "question": "Click the corner.", "answers": ["Click the corner"],
     "simulation": "corner.json", "coaching": 2, "hint": "Top left."},
    {"type": "multiple", "title": "Functions", "question": "Which are functions?", "answers": ["SUM", "Cell"], "answer": [1]},
    {"type": "simulation", "title": "Corner again", "question": "Once more.",
     "answers": ["Find the corner", "Click it"], "simulation": "corner.json"}]}
})";

// Two 160 × 120 frames; the zone on the first covers (0, 0) to (40, 30), so perform's click at
// (10, 10) falls inside it and its click at (150, 110) outside. Both simulation questions of
// PracticeCourse use this one file.
const char* CornerSimulation = R"({"version": "0x0110", "frames": [
  {"picture": "one.png", "zones": [{"Kind": 3, "TargetFrame": 2, "Points": [[0, 0], [40, 30]]}]},
  {"picture": "two.png", "zones": [{"Kind": 3, "TargetFrame": 2, "Points": [[0, 0], [4, 4]]}]}]})";

// The directory of the course has two lines (the page and its button); the challenges' bytes follow.
constexpr std::size_t DirectoryLines = 2;

// Each test gets a fresh demo installation with the practice course built into it; form is made
// only by openCourse, so a test can reset it and open the course again to see what was stored.
struct Challenges : ::testing::Test {
    DemoFolder demo;
    FakeDialogs dialogs;
    FakeDisplay display;
    FakePower power;
    std::unique_ptr<TForm1> form;

    Challenges()
    {
        // one.png is white and two.png grey, so the two frames look different and the first frame
        // differs from the skin's dark colour.
        for (const auto& [name, shade] : {std::pair{"one.png", Qt::white}, std::pair{"two.png", Qt::gray}}) {
            QImage picture(160, 120, QImage::Format_RGB32);
            picture.fill(shade);
            EXPECT_TRUE(picture.save(QString::fromStdString((demo / name).string())));
        }
        std::ofstream(demo / "corner.json") << CornerSimulation;
        const auto description = demo / "practice.json";
        std::ofstream(description) << PracticeCourse;
        // BuildCourse runs only once the pictures, the simulation and the description are all on
        // disk.
        testing::BuildCourse(demo, description);
    }

    void openCourse()
    {
        // StartPlayer and OpenCourseAsAnn leave the player on the course with Ann signed in.
        form = testing::StartPlayer(demo, dialogs, display, power);
        testing::OpenCourseAsAnn(*form, QStringLiteral("Practice Course"));
    }

    TChallenges& list() { return form->Challenge().Challenges(); }
    TestScreen& test() { return form->Test(); }

    // Clicks the centre of the line's rectangle in viewport coordinates, where the list takes its
    // mouse input.
    void clickLine(int line, Qt::MouseButton button)
    {
        TSpecialListBox& box = *list().ListBox1;
        QTest::mouseClick(box.viewport(), button, {}, box.visualItemRect(box.item(line)).center());
    }

    // Opens the challenge list with the challenge field and picks a challenge with a left click.
    void choose(int line)
    {
        form->ChallengeField->click();
        ASSERT_TRUE(list().isVisible());
        clickLine(line, Qt::LeftButton);
        // Picking a challenge puts the list away and switches to the challenge screen.
        ASSERT_FALSE(list().isVisible());
        ASSERT_EQ(form->CurrentScreen(), TScreenKind::skChallenge);
    }

    void perform(bool right)
    {
        // GIFImage1 of the simulation player takes the click; (10, 10) lies in the first frame's
        // zone, (150, 110) outside it.
        TTXDemoQEngine& player = form->Simulations().TXDemoQEngine1();
        ASSERT_TRUE(player.isVisible());
        QTest::mouseClick(player.GIFImage1, Qt::LeftButton, {}, right ? QPoint(10, 10) : QPoint(150, 110));
    }

    // Reads each challenge's done mark from the list, one entry per challenge in list order.
    std::vector<bool> marks() const
    {
        std::vector<bool> done;
        for (int line = 0; line < form->Challenge().Count(); ++line)
            done.push_back(form->Challenge().ChallengesIfMade()->isDone(line));
        return done;
    }

    // Reads Ann's marks for course "7" straight from the data folder with new tables, apart from
    // the running form; a missing or unreadable record gives a text that shows plainly in a failed
    // comparison.
    std::string storedMarks()
    {
        EngineContext context;
        UsersTable users(context, (demo / "data/").string());
        AssignmentsTable assignments(context, (demo / "data/").string());
        if (!assignments.GoToAssignment(users.UserbyName("Ann"), "7"))
            return "no assignment";
        const auto stored = assignments.GetBookmarks();
        return stored ? *stored : "unreadable";
    }

    QString questionNumber() { return test().lblQuestionNum->text(); }
};

TEST_F(Challenges, TheSimulationQuestionsAreListedAndPagedThrough)
{
    openCourse();
    // Only the two simulation questions become challenges, titled by their question titles, so
    // numbering runs over 2 and not over all 4 questions.
    ASSERT_EQ(form->Challenge().Count(), 2);
    EXPECT_EQ(list().ListBox1->item(0)->text(), QStringLiteral("Corner"));
    EXPECT_EQ(list().ListBox1->item(1)->text(), QStringLiteral("Corner again"));
    EXPECT_EQ(list().lblTitle->text(), QStringLiteral("Practice Course"));

    choose(0);
    EXPECT_EQ(questionNumber(), QStringLiteral("Question 1 of 2"));
    // The first challenge has no Previous button, and Hint shows because the "Corner" question has
    // a hint.
    EXPECT_FALSE(test().btnLeft->isVisible());
    EXPECT_TRUE(test().btnRight->isVisible());
    EXPECT_TRUE(test().btnSteps->isVisible());
    EXPECT_TRUE(test().btnHint->isVisible());
    EXPECT_TRUE(form->Simulations().TXDemoQEngine1().In_TestMode);
    // The player is 619 × 325, far larger than the 160 × 120 pictures it shows.
    EXPECT_EQ(form->Simulations().TXDemoQEngine1().geometry(), QRect(10, 84, 619, 325));

    test().btnRight->click();
    EXPECT_EQ(questionNumber(), QStringLiteral("Question 2 of 2"));
    EXPECT_TRUE(test().btnLeft->isVisible());
    // The last challenge hides Next, and Hint goes because "Corner again" has no hint.
    EXPECT_FALSE(test().btnRight->isVisible());
    EXPECT_FALSE(test().btnHint->isVisible());

    // The steps of the challenge on the page.
    test().btnSteps->click();
    ASSERT_TRUE(test().Steps().isVisible());
    EXPECT_TRUE(test().Steps().ListBox1->item(0)->text().contains(QStringLiteral("Find the corner")));
    EXPECT_TRUE(test().Steps().ListBox1->item(2)->text().contains(QStringLiteral("Click it")));

    test().btnLeft->click();
    EXPECT_EQ(questionNumber(), QStringLiteral("Question 1 of 2"));
    // Moving to another challenge puts the steps window away.
    EXPECT_FALSE(test().Steps().isVisible());

    test().btnMain->click();
    // Main leaves test mode and returns to the movie page, hiding the question number.
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skMoviePage);
    EXPECT_FALSE(test().lblQuestionNum->isVisible());
    EXPECT_FALSE(form->Simulations().TXDemoQEngine1().In_TestMode);
}

TEST_F(Challenges, ARightPerformanceTicksTheChallengeOffAndMovesOnTheMarksAreKept)
{
    openCourse();
    choose(1);
    perform(true);
    // The last challenge done, the first comes again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return questionNumber() == QStringLiteral("Question 1 of 2"); }));
    EXPECT_EQ(marks(), (std::vector<bool>{false, true}));
    // Marks are stored one byte per challenge after the DirectoryLines bytes of the course
    // directory, 0 for not done and 1 for done, so ticking the second challenge gives "\0\1".
    EXPECT_EQ(form->MoviePage().Marks()->bytes().substr(DirectoryLines), "\0\1"s);

    // A right click toggles a mark, a left click on a done challenge opens it.
    test().btnMain->click();
    form->ChallengeField->click();
    clickLine(1, Qt::RightButton);
    clickLine(0, Qt::RightButton);
    EXPECT_EQ(marks(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(list().isVisible());
    clickLine(0, Qt::LeftButton);
    EXPECT_EQ(questionNumber(), QStringLiteral("Question 1 of 2"));

    // Destroying the form lets the marks reach the data folder, where storedMarks reads them with
    // new tables.
    form.reset();
    EXPECT_EQ(storedMarks().substr(DirectoryLines), "\1\0"s);
    // A new form on the same installation loads the same marks back.
    openCourse();
    EXPECT_EQ(marks(), (std::vector<bool>{true, false}));
}

TEST_F(Challenges, AWrongPerformanceOffersAnotherTryOrTheCoachingMovie)
{
    openCourse();
    choose(0);
    {
        // The watcher acts on the next modal dialog; it is scoped so that it is gone before the
        // second watcher takes over.
        ModalWatcher watcher;
        watcher.then([](QDialog& window) {
            ASSERT_NE(qobject_cast<TChallengeIncorrect*>(&window), nullptr);
            // Try Again closes the wrong-answer window and leaves the same challenge open with no
            // mark given.
            static_cast<TChallengeIncorrect&>(window).btnTryAgain->click();
        });
        perform(false);
        // The dialog is modal and opens after the click, so the test waits until the watcher has
        // seen it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.seen.size() == 1; }));
    }
    EXPECT_EQ(marks(), (std::vector<bool>{false, false}));
    EXPECT_EQ(questionNumber(), QStringLiteral("Question 1 of 2"));
    EXPECT_TRUE(form->Simulations().TXDemoQEngine1().isVisible());

    ModalWatcher watcher;
    watcher.then([](QDialog& window) { static_cast<TChallengeIncorrect&>(window).btnCoachMe->click(); });
    perform(false);
    TMovieArea& area = form->MovieArea();
    // Coach Me starts the coaching movie in the movie area; the test waits until it is playing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return area.MediaPlayer1.Mode() == MediaPlayer::TMPModes::mpPlaying; }));
    EXPECT_EQ(area.MediaPlayer1.fileName(),
              QString::fromStdString(form->Session().StreamDir) + QStringLiteral("d1.avi"));
    // The movie ends, the simulation comes back to the front.
    ASSERT_TRUE(QTest::qWaitFor([&] { return area.MediaPlayer1.Mode() != MediaPlayer::TMPModes::mpPlaying; }, 20000));
    // Up to 20 seconds are allowed for the movie to end, then the player must close before the
    // simulation takes clicks again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !area.PlayerOpen; }));
    perform(true);
    // A right performance now ticks the first challenge off and moves on to the second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return questionNumber() == QStringLiteral("Question 2 of 2"); }));
    EXPECT_EQ(marks(), (std::vector<bool>{true, false}));
}

TEST_F(Challenges, TheTrainingCompleteWindowLeadsToTheFirstChallenge)
{
    openCourse();
    choose(1);
    test().btnMain->click();
    TMoviesDone& done = form->MoviesDone();
    done.show();
    // The training-complete window is shown directly; its first button hides it and opens the
    // first challenge, not the one chosen last.
    done.button1->click();
    EXPECT_FALSE(done.isVisible());
    EXPECT_EQ(form->CurrentScreen(), TScreenKind::skChallenge);
    EXPECT_EQ(questionNumber(), QStringLiteral("Question 1 of 2"));
}

// The challenges' pictures (160 × 120) are smaller than the player: the skin's dark colour
// stands round them.
TEST_F(Challenges, ASimulationSmallerThanThePlayerStandsOnTheSkinsDarkColour)
{
    // ASSERT_NO_FATAL_FAILURE stops the test when an ASSERT inside a helper fails, since that
    // ASSERT only returns from the helper.
    ASSERT_NO_FATAL_FAILURE(openCourse());
    ASSERT_NO_FATAL_FAILURE(choose(1));
    TTXDemoQEngine& player = form->Simulations().TXDemoQEngine1();
    ASSERT_TRUE(player.isVisible());
    const QImage shown = player.grab().toImage();
    const QColor dark = ToQColor(form->Skin().colors.DarkColor);
    // Near the bottom-right corner the 619 × 325 player lies beyond the 160 × 120 picture and
    // shows the dark colour; near the top-left it shows the picture, which differs from it.
    EXPECT_EQ(shown.pixelColor(shown.width() - 5, shown.height() - 5), dark);
    EXPECT_NE(shown.pixelColor(5, 5), dark);
}

// The directory, the challenge list and the glossary list share the place beside the player:
// opening one puts away whichever other is open.
TEST_F(Challenges, OneStudyListIsOpenAtATime)
{
    ASSERT_NO_FATAL_FAILURE(openCourse());
    struct StudyList {
        const char* name;
        QAbstractButton* field;
        QWidget* window;
    };
    // Each entry pairs the button that opens a list with that list's window.
    const std::vector<StudyList> lists{{"directory", form->DirectoryField, &form->Directory()},
                                       {"challenges", form->ChallengeField, &list()},
                                       {"glossary", form->SearchField, &form->GlossaryWindows().GlossaryForm()}};
    // All six ordered pairs of different lists are tried in turn.
    for (const StudyList& first : lists)
        for (const StudyList& second : lists) {
            if (&first == &second)
                continue;
            SCOPED_TRACE(std::string(first.name) + " then " + second.name);
            first.field->click();
            ASSERT_TRUE(first.window->isVisible());
            second.field->click();
            // Once the second list is open, it alone may be visible.
            for (const StudyList& each : lists)
                EXPECT_EQ(each.window->isVisible(), &each == &second) << each.name;
            // Clicking its field again closes the second list, so every pair starts with all three
            // closed.
            second.field->click();
            ASSERT_FALSE(second.window->isVisible());
        }
}

}  // namespace
}  // namespace corvala
