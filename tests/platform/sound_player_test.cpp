#include "platform/media_module.h"
#include "platform/wav_file.h"
#include "sound_output_environment.h"
#include "test_sounds.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace corvala {
namespace {

using namespace testing::wav;

constexpr int Rate = 22050;

QByteArray Tone(double seconds)
{
    return ToneFile(Pcm, 2, Rate, 16, static_cast<int>(seconds * Rate));
}

// The tests run twice: in a process whose sound goes to a sound server of the test's own (on
// any machine, with or without sound hardware), and in one where no sound server can be reached,
// as on a machine without sound, where every sound is refused, naming that, and nothing plays.
constexpr bool WithOutput = CORVALA_SOUND_OUTPUT;

class SoundOutput : public testing::SoundOutputEnvironment {
public:
    SoundOutput() : SoundOutputEnvironment(WithOutput) {}
    void SetUp() override
    {
        SoundOutputEnvironment::SetUp();
        ASSERT_EQ(!QMediaDevices::defaultAudioOutput().isNull(), WithOutput);
    }
};

SoundOutput* const Output = static_cast<SoundOutput*>(::testing::AddGlobalTestEnvironment(new SoundOutput));

// The player from the media module.
class SoundPlayerTest : public ::testing::Test {
protected:
    // Plays the sound, expecting it to start when there is an output and the output's absence
    // to be reported when there is none.
    void expectPlays(const QByteArray& wav)
    {
        QString problem;
        const bool played = player->Play(wav, problem);
        if (WithOutput) {
            EXPECT_TRUE(played) << problem.toStdString();
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            EXPECT_TRUE(player->playing());
        } else {
            EXPECT_FALSE(played);
            EXPECT_EQ(problem, QStringLiteral("there is no sound output"));
            EXPECT_FALSE(player->playing());
        }
    }

    // Expects the sound server to come to hold this many streams (with no server: nothing to see).
    static void expectStreams(int count)
    {
        const testing::TestSoundServer* server = Output->server();
        if (!server)
            return;
        int streams = -1;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (streams = server->streams()) == count; }, 5000))
            << "streams: " << streams << ", expected " << count;
    }

    std::unique_ptr<SoundPlayer> player = MakeSoundPlayer();
};

// Test names of their own for each of the two processes.
#if CORVALA_SOUND_OUTPUT
class SoundPlayerWithOutput : public SoundPlayerTest {};
#define SOUND_PLAYER_TEST(name) TEST_F(SoundPlayerWithOutput, name)
#else
class SoundPlayerWithoutOutput : public SoundPlayerTest {};
#define SOUND_PLAYER_TEST(name) TEST_F(SoundPlayerWithoutOutput, name)
#endif

SOUND_PLAYER_TEST(EachSampleFormatPlays)
{
    for (const QByteArray& wav : {ToneFile(Pcm, 1, 8000, 8, 800), ToneFile(Pcm, 2, 44100, 24, 4410),
                                  ToneFile(Pcm, 1, 48000, 32, 4800), ToneFile(Float, 2, 48000, 32, 4800),
                                  Riff(ExtensibleFormat(Pcm, 6, 16000, 16) + Chunk("data", ToneSamples(Pcm, 6, 16000, 16, 1600)))}) {
        const WavSound sound = *ReadWav(wav).sound;
        SCOPED_TRACE(std::to_string(sound.sampleRate) + " Hz, format " + std::to_string(static_cast<int>(sound.format)));
        expectPlays(wav);
        expectStreams(1);
    }
}

SOUND_PLAYER_TEST(ASecondSoundReplacesTheFirstAndPlaysToItsEnd)
{
    expectPlays(Tone(30));
    expectStreams(1);
    expectPlays(Tone(0.2));
    if (WithOutput) {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !player->playing(); }, 10000));
    }
    // Neither the first sound's stream is left nor, played out, the second's.
    expectStreams(0);
}

SOUND_PLAYER_TEST(AMalformedSoundIsRefusedWithTheReadersMessageAndSilencesThePlayer)
{
    expectPlays(Tone(30));
    for (const QByteArray& wav : {QByteArray("RIFF\x10\0\0\0WAVEfmt data", 20), Riff(Format(7, 1, 8000, 8) + Chunk("data", "abcd")),
                                  Tone(1).chopped(100)}) {
        QString problem;
        EXPECT_FALSE(player->Play(wav, problem));
        EXPECT_EQ(problem.toStdString(), ReadWav(wav).error);
        EXPECT_FALSE(player->playing());
    }
    expectStreams(0);
}

SOUND_PLAYER_TEST(StopSilencesTheSoundAndThePlayerPlaysAgainAfterwards)
{
    player->Stop();  // nothing playing: nothing happens
    expectPlays(Tone(30));
    expectStreams(1);
    player->Stop();
    EXPECT_FALSE(player->playing());
    expectStreams(0);
    expectPlays(Tone(30));
    expectStreams(1);
}

SOUND_PLAYER_TEST(APlayerDestroyedWhilePlayingLeavesNothingBehind)
{
    expectPlays(Tone(30));
    expectStreams(1);
    player.reset();
    expectStreams(0);
    QTest::qWait(200);  // whatever the output still had queued for the player runs without it
    player = MakeSoundPlayer();
    expectPlays(Tone(0.2));
}

}  // namespace
}  // namespace corvala
