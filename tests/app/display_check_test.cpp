/*
 * Runs DisplayCheck against fake display, dialog and power objects held by one fixture, and checks
 * what it decides when the current mode is 8-bit. Each test sets the current and offered modes on
 * the fake display and queues dialog answers in the order the questions come. It then compares the
 * outcome, the mode changes requested, the texts shown and the restarts made. The message
 * constants are compared word for word, so any change to the check's wording must be made here
 * too.
 */
#include "app/display_check.h"
#include "fake_dialogs.h"

#include <gtest/gtest.h>

namespace corvala {
namespace {

using testing::FakeDialogs;
using testing::FakeDisplay;
using testing::FakePower;

// The only text shown when no offered mode is both deeper than 8 bits and of a size the passes
// accept.
const QString NoDeeperMode = QStringLiteral(
    "Your computer doesn't support graphic modes higher than 8-bit. Please contact Tavrex's technical support");
const QString OfferChange = QStringLiteral(
    "Your graphics mode needs to be in higher than 8bit. We have detected that this is possible. Would you like "
    "us to automatically adjust this setting for you?");
const QString OfferRestart = QStringLiteral(
    "You will need to reboot your system for the video mode changes to take place. Would you like to do that now?");

// The fakes persist across run() calls within a test, so the looping tests reassign them at the
// start of each case.
struct DisplayCheckTest : ::testing::Test {
    FakeDisplay display;
    FakeDialogs dialogs;
    FakePower power;

    // A new DisplayCheck is built on every call, so no state of the check itself carries from one
    // run to the next; only the fakes keep records.
    DisplayCheckOutcome run() { return DisplayCheck(display, dialogs, power).run(); }
    // 800 x 600, 8 bits, 75 Hz: the too-shallow mode that makes the check offer a change.
    void eightBit() { display.now = {800, 600, 8, 75}; }
};

TEST_F(DisplayCheckTest, DeepDisplayContinuesWithoutAsking)
{
    // With the fake display's current mode left as constructed, no question is asked and nothing
    // is changed.
    EXPECT_EQ(run(), DisplayCheckOutcome::Continue);
    EXPECT_TRUE(dialogs.shown.empty());
}

// In the first case, 800x600x32 at 75 Hz is picked over 800x600x16 at 75 Hz because it is listed
// first. In the second, the only 800x600 mode at 75 Hz is 8-bit, so the 60 Hz pass picks 24-bit.
// In the third, neither 800x600 pass matches: one is 8-bit, and the 16-bit mode runs at 85 Hz. The
// 640 x 480 pass then picks 15-bit at 72 Hz, and it asks without a refresh rate.
TEST_F(DisplayCheckTest, ThePassesPickTheFirstMatchInOrder)
{
    const struct {
        const char* what;
        std::vector<DisplayMode> offered;
        DisplayMode requested;
        bool withRefreshRate;
    } cases[] = {
        {"same size and rate", {{640, 480, 16, 60}, {800, 600, 16, 60}, {800, 600, 32, 75}, {800, 600, 16, 75}},
         {800, 600, 32, 75}, true},
        {"same size at 60 Hz", {{800, 600, 8, 75}, {800, 600, 24, 60}, {640, 480, 16, 75}}, {800, 600, 24, 60}, true},
        {"640 x 480 at any rate", {{800, 600, 8, 60}, {800, 600, 16, 85}, {640, 480, 15, 72}}, {640, 480, 15, 72}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's recorded changes and queued answers are cleared, so each case counts
        // exactly one change and one question.
        FakeDisplay fresh;
        display = fresh;
        dialogs = FakeDialogs();
        eightBit();
        display.offered = c.offered;
        dialogs.answer(true);
        EXPECT_EQ(run(), DisplayCheckOutcome::Continue);
        ASSERT_EQ(display.changes.size(), 1u);
        EXPECT_EQ(display.changes[0].mode, c.requested);
        EXPECT_EQ(display.changes[0].withRefreshRate, c.withRefreshRate);
        EXPECT_EQ(dialogs.texts(), QStringList{OfferChange});
    }
}

TEST_F(DisplayCheckTest, NoDeeperModeStops)
{
    eightBit();
    // The 32-bit mode is at 1024 x 768, a size none of the passes looks for, so it does not count
    // as a deeper mode.
    display.offered = {{800, 600, 8, 75}, {1024, 768, 32, 60}};
    EXPECT_EQ(run(), DisplayCheckOutcome::Stop);
    EXPECT_EQ(dialogs.texts(), QStringList{NoDeeperMode});
}

TEST_F(DisplayCheckTest, DecliningTheChangeStops)
{
    eightBit();
    display.offered = {{800, 600, 16, 75}};
    dialogs.answer(false);
    EXPECT_EQ(run(), DisplayCheckOutcome::Stop);
    EXPECT_TRUE(display.changes.empty());
}

TEST_F(DisplayCheckTest, FailedChangeContinuesInTheOldMode)
{
    eightBit();
    display.offered = {{800, 600, 16, 75}};
    // A failed change shows a second dialog and the player still continues in the 8-bit mode.
    display.outcome = ModeChangeOutcome::Failed;
    dialogs.answer(true);
    EXPECT_EQ(run(), DisplayCheckOutcome::Continue);
    EXPECT_EQ(dialogs.texts(), (QStringList{OfferChange, QStringLiteral("Error on Video Mode")}));
}

TEST_F(DisplayCheckTest, RestartQuestions)
{
    // Every case ends in Stop once a restart is needed. failingStep makes the fake power fail at
    // that command, so no restart is counted and an "Exit Error" dialog follows, titled with the
    // step's name.
    const struct {
        const char* what;
        bool acceptRestart;
        std::optional<std::string> failingStep;
        QStringList texts;
        int restarts;
    } cases[] = {
        {"accepted", true, std::nullopt, {OfferChange, OfferRestart}, 1},
        {"accepted, refused by the system", true, "systemctl reboot",
         {OfferChange, OfferRestart, QStringLiteral("Exit Error")}, 0},
        {"declined", false, std::nullopt, {OfferChange, OfferRestart, QStringLiteral("You need to restart your computer now.")}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs = FakeDialogs();
        power = FakePower();
        power.failingStep = c.failingStep;
        eightBit();
        display.offered = {{800, 600, 16, 75}};
        display.outcome = ModeChangeOutcome::RestartNeeded;
        // The first answer accepts the mode change; the second answers the restart question.
        dialogs.answer(true);
        dialogs.answer(c.acceptRestart);
        EXPECT_EQ(run(), DisplayCheckOutcome::Stop);
        EXPECT_EQ(dialogs.texts(), c.texts);
        EXPECT_EQ(power.restarts, c.restarts);
        if (c.failingStep) {
            EXPECT_EQ(dialogs.shown.back().title, QStringLiteral("systemctl reboot Failed"));
        }
    }
}

}  // namespace
}  // namespace corvala
