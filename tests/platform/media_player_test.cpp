#include "platform/media_module.h"
#include "platform/video_panel.h"
#include "temp_folder.h"
#include "test_movies.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace corvala {
namespace {

using Mode = MediaPlayer::TMPModes;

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
    EXPECT_TRUE(waitFor([this] { return ends == 1; }));
    QTest::qWait(200);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player.Mode(), Mode::mpStopped);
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

TEST_F(MediaPlayerTest, AMovieThatCannotBePlayedIsReportedAndEndsAsIfFinished)
{
    testing::TempFolder folder;
    for (const auto& file : {folder / "missing.avi", folder.write("damaged.avi", std::string("RIFF\x10\0\0\0AVI LIST", 16))}) {
        SCOPED_TRACE(file.string());
        ends = 0;
        failures.clear();
        start(file);
        EXPECT_TRUE(waitFor([this] { return ends == 1; }));
        ASSERT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures.front().startsWith(QString::fromStdString(file.string())));
        EXPECT_EQ(player.Mode(), Mode::mpStopped);
        EXPECT_FALSE(panel.showsPicture());
        player.Close();
    }
}

}  // namespace
}  // namespace corvala
