#include "platform/media_module.h"
#include "platform/wav_file.h"
#include "test_sounds.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QTest>

#include <gtest/gtest.h>

namespace corvala {
namespace {

using namespace testing::wav;

constexpr int Rate = 22050;

QByteArray Tone(double seconds)
{
    return ToneFile(Pcm, 2, Rate, 16, static_cast<int>(seconds * Rate));
}

// The player from the media module. Without a sound output (a machine without sound hardware
// or sound server) every sound is refused, naming that, and nothing plays.
class SoundPlayerTest : public ::testing::Test {
protected:
    static bool hasOutput() { return !QMediaDevices::defaultAudioOutput().isNull(); }

    // Plays the sound, expecting it to start when there is an output and the output's absence
    // to be reported when there is none.
    void expectPlays(const QByteArray& wav)
    {
        QString problem;
        const bool played = player->Play(wav, problem);
        if (hasOutput()) {
            EXPECT_TRUE(played) << problem.toStdString();
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            EXPECT_TRUE(player->playing());
        } else {
            EXPECT_FALSE(played);
            EXPECT_EQ(problem, QStringLiteral("there is no sound output"));
            EXPECT_FALSE(player->playing());
        }
    }

    std::unique_ptr<SoundPlayer> player = MakeSoundPlayer();
};

TEST_F(SoundPlayerTest, EachSampleFormatPlaysAndASecondSoundReplacesTheFirst)
{
    for (const QByteArray& wav : {ToneFile(Pcm, 1, 8000, 8, 800), ToneFile(Pcm, 2, 44100, 24, 4410),
                                  ToneFile(Pcm, 1, 48000, 32, 4800), ToneFile(Float, 2, 48000, 32, 4800),
                                  Riff(ExtensibleFormat(Pcm, 1, 16000, 16) + Chunk("data", ToneSamples(Pcm, 1, 16000, 16, 1600)))}) {
        SCOPED_TRACE(ReadWav(wav).sound->sampleRate);
        expectPlays(wav);
    }

    expectPlays(Tone(30));
    expectPlays(Tone(0.2));
    // The short sound, not the long one it replaced, plays to its end.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !player->playing(); }, 10000));
}

TEST_F(SoundPlayerTest, AMalformedSoundIsRefusedWithTheReadersMessageAndSilencesThePlayer)
{
    expectPlays(Tone(30));
    for (const QByteArray& wav : {QByteArray("RIFF\x10\0\0\0WAVEfmt data", 20), Riff(Format(7, 1, 8000, 8) + Chunk("data", "abcd")),
                                  Tone(1).chopped(100)}) {
        QString problem;
        EXPECT_FALSE(player->Play(wav, problem));
        EXPECT_EQ(problem.toStdString(), ReadWav(wav).error);
        EXPECT_FALSE(player->playing());
    }
}

TEST_F(SoundPlayerTest, StopSilencesTheSoundAndThePlayerPlaysAgainAfterwards)
{
    player->Stop();  // nothing playing: nothing happens
    expectPlays(Tone(30));
    player->Stop();
    EXPECT_FALSE(player->playing());
    QTest::qWait(100);
    EXPECT_FALSE(player->playing());
    expectPlays(Tone(30));
}

TEST_F(SoundPlayerTest, APlayerDestroyedWhilePlayingLeavesNothingBehind)
{
    expectPlays(Tone(30));
    player.reset();
    QTest::qWait(200);  // whatever the output still had queued for the player runs without it
    player = MakeSoundPlayer();
    expectPlays(Tone(0.2));
}

}  // namespace
}  // namespace corvala
