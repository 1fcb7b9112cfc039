#include "platform/media_module.h"
#include "platform/video_panel.h"
#include "sound_output_environment.h"
#include "temp_folder.h"
#include "test_movies.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace corvala {
namespace {

using Mode = MediaPlayer::TMPModes;

// The tests run twice: with a sound server of their own, which the movies' sound must reach, and
// with none, where movies play silently and that is no failure.
testing::SoundOutputEnvironment* const Output =
    static_cast<testing::SoundOutputEnvironment*>(::testing::AddGlobalTestEnvironment(
        new testing::SoundOutputEnvironment(CORVALA_SOUND_OUTPUT)));

// A player in a display window, counting what it reports.
class MediaPlayerTest : public ::testing::Test {
protected:
    MediaPlayerTest() : owned(MakeMediaPlayer(panel)), player(*owned)
    {
        panel.resize(160, 120);
        player.OnNotify = [this] { ++ends; };
        player.OnFailure = [this](const QString& file, const QString& reason) {
            failures.push_back(file + QStringLiteral(": ") + reason);
        };
    }

    static std::filesystem::path movie(const testing::TempFolder& folder, double seconds)
    {
        const auto file = folder / "clip.avi";
        EXPECT_TRUE(testing::WriteTestMovie(file, seconds));
        return file;
    }

    void start(const std::filesystem::path& file)
    {
        player.setFileName(QString::fromStdString(file.string()));
        player.setNotify(false);
        player.Open();
        player.Play();
    }

    // Lets the event loop run until the condition holds or the time is up.
    static bool waitFor(const std::function<bool()>& condition, int milliseconds = 15000)
    {
        return QTest::qWaitFor(condition, milliseconds);
    }

    VideoPanel panel;
    std::unique_ptr<MediaPlayer> owned;
    MediaPlayer& player;
    int ends = 0;
    QStringList failures;
};

TEST_F(MediaPlayerTest, AMoviePlaysToItsEndShowingPicturesAndReportsTheEndOnce)
{
    testing::TempFolder folder;
    start(movie(folder, 1));
    EXPECT_TRUE(waitFor([this] { return panel.showsPicture(); }));
    if (const testing::TestSoundServer* server = Output->server()) {
        EXPECT_TRUE(waitFor([server] { return server->streams() == 1; }, 5000)) << "the sound did not reach the server";
    }
    EXPECT_TRUE(waitFor([this] { return ends == 1; }));
    QTest::qWait(200);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player.Mode(), Mode::mpStopped);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();

    // Play on a movie that has ended plays it again from its beginning.
    player.Play();
    EXPECT_EQ(player.Mode(), Mode::mpPlaying);
    EXPECT_TRUE(waitFor([this] { return ends == 2; }));
}

// The end of a movie is the last thing its pipeline says: were it missed now and then, the
// course would wait for it for ever.
TEST_F(MediaPlayerTest, EveryShowingOfAMovieReportsItsEnd)
{
    testing::TempFolder folder;
    const auto file = folder / "short.avi";
    ASSERT_TRUE(testing::WriteTestMovie(file, 0.3));
    for (int showing = 1; showing <= 12; ++showing) {
        start(file);
        ASSERT_TRUE(waitFor([&] { return ends == showing; }, 10000)) << "showing " << showing;
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

TEST_F(MediaPlayerTest, StopAndCloseDropTheEndOfThePlayTheyInterrupt)
{
    testing::TempFolder folder;
    const auto file = movie(folder, 1);
    start(file);
    ASSERT_TRUE(waitFor([this] { return player.Mode() == Mode::mpPlaying; }));
    player.setNotify(false);
    player.Stop();
    QTest::qWait(1500);
    EXPECT_EQ(ends, 0);

    start(file);
    ASSERT_TRUE(waitFor([this] { return player.Mode() == Mode::mpPlaying; }));
    player.Close();
    EXPECT_EQ(player.Mode(), Mode::mpNotReady);
    QTest::qWait(1500);
    EXPECT_EQ(ends, 0);
}

TEST_F(MediaPlayerTest, PauseTwiceResumesAndTheResumedMovieStillReportsItsEnd)
{
    testing::TempFolder folder;
    start(movie(folder, 1));
    ASSERT_TRUE(waitFor([this] { return player.Mode() == Mode::mpPlaying; }));
    player.setNotify(false);
    player.Pause();
    EXPECT_EQ(player.Mode(), Mode::mpPaused);
    QTest::qWait(1500);
    EXPECT_EQ(ends, 0);
    player.setNotify(false);
    player.Pause();
    EXPECT_EQ(player.Mode(), Mode::mpPlaying);
    EXPECT_TRUE(waitFor([this] { return ends == 1; }));
}

// Damaged movies of every kind, each given its notice once and ended as if finished, each
// followed by a sound movie that must then play in the same player.
TEST_F(MediaPlayerTest, AMovieThatCannotBePlayedIsReportedOnceAndTheNextOnePlays)
{
    testing::TempFolder folder;
    const auto sound = movie(folder, 1);
    const std::string whole = testing::readFile(sound);
    std::string unknownCodec = whole;
    for (std::size_t at = unknownCodec.find("MJPG"); at != std::string::npos; at = unknownCodec.find("MJPG", at))
        unknownCodec.replace(at, 4, "QQQQ");
    const struct {
        const char* what;
        std::filesystem::path file;
    } damaged[] = {
        {"missing", folder / "missing.avi"},
        {"empty", folder.write("empty.avi", "")},
        {"header only", folder.write("header.avi", std::string("RIFF\x10\0\0\0AVI LIST", 16))},
        {"truncated", folder.write("truncated.avi", whole.substr(0, 3000))},
        {"garbage", folder.write("garbage.avi", std::string(40000, '\x5a'))},
        {"unknown codec", folder.write("unknown-codec.avi", unknownCodec)},
    };
    for (const auto& [what, file] : damaged) {
        SCOPED_TRACE(what);
        ends = 0;
        failures.clear();
        start(file);
        EXPECT_TRUE(waitFor([this] { return ends == 1; }));
        QTest::qWait(100);
        EXPECT_EQ(ends, 1);
        ASSERT_EQ(failures.size(), 1) << failures.join(u'\n').toStdString();
        EXPECT_TRUE(failures.front().startsWith(QString::fromStdString(file.string())));
        EXPECT_EQ(player.Mode(), Mode::mpStopped);

        ends = 0;
        failures.clear();
        start(sound);
        EXPECT_TRUE(waitFor([this] { return ends == 1; }));
        EXPECT_TRUE(panel.showsPicture());
        EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
        player.Close();
    }
}

// The notice of a failure is a modal window: while the student reads it, events go on, among
// them whatever the failed movie still had on its way; closing it, the flow opens the next
// movie. Nothing of the failed one may reach the next, and nothing may reach a player that is
// gone.
TEST_F(MediaPlayerTest, EventsOfAFailedMovieNeverReachTheNextOneWhileItsNoticeIsShown)
{
    testing::TempFolder folder;
    const auto sound = movie(folder, 1);
    const auto damaged = folder.write("damaged.avi", testing::readFile(sound).substr(0, 6000));
    bool reopened = false;
    player.OnFailure = [&](const QString& file, const QString& reason) {
        failures.push_back(file + QStringLiteral(": ") + reason);
        QTest::qWait(300);  // the notice is up, the event loop runs
        if (!reopened) {
            reopened = true;
            player.Close();
            start(sound);
        }
    };
    start(damaged);
    ASSERT_TRUE(waitFor([this] { return failures.size() == 1; }));
    EXPECT_TRUE(waitFor([this] { return ends == 1; }));
    EXPECT_TRUE(panel.showsPicture());
    QTest::qWait(300);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(failures.size(), 1) << failures.join(u'\n').toStdString();

    // A failure whose notice is still waiting when the player goes reaches nobody.
    start(damaged);
    QTest::qWait(50);
    owned.reset();
    QTest::qWait(500);
}

}  // namespace
}  // namespace corvala
