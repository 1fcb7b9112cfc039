/*
 * Tests the WAVE reader and the sample converter. ReadWav takes a file's bytes and returns either
 * a WavSound or an error text; the WavSound holds the rate, the channels, the SampleKind and the
 * little-endian sample bytes in whole frames. ConvertSamples rewrites a WavSound's samples in
 * another SampleKind at the same level. Files are built from chunks with the test_sounds helpers,
 * so each case alters one thing in an otherwise valid file, and failures are matched by a part of
 * their message.
 */
#include "platform/wav_file.h"
#include "test_sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace corvala {
namespace {

using namespace testing::wav;

// One file that ReadWav must accept, with the rate, channels, kind and exact sample bytes it must
// report.
struct GoodFile {
    const char* what;
    QByteArray file;
    int sampleRate;
    int channels;
    SampleKind format;
    QByteArray samples;
};

TEST(WavFile, EverySampleFormatIsReadWithItsWholeFrames)
{
    const QByteArray tone16 = ToneSamples(Pcm, 2, 22050, 16, 50);
    // The 15-byte payload makes the reader step over a pad byte to reach the chunk that follows.
    const QByteArray list = Chunk("LIST", QByteArray("INFOISFT\x03\0\0\0abc", 15));  // odd: padded
    // A 16-bit stereo frame is 4 bytes, so 3 extra data bytes are not a frame and are dropped.
    // Chunks may come in any order, and bytes after the RIFF form are ignored.
    const std::vector<GoodFile> files = {
        {"8-bit mono", ToneFile(Pcm, 1, 8000, 8, 40), 8000, 1, SampleKind::UInt8, ToneSamples(Pcm, 1, 8000, 8, 40)},
        {"16-bit stereo", ToneFile(Pcm, 2, 22050, 16, 50), 22050, 2, SampleKind::Int16, tone16},
        {"24-bit", ToneFile(Pcm, 2, 48000, 24, 30), 48000, 2, SampleKind::Int24, ToneSamples(Pcm, 2, 48000, 24, 30)},
        {"32-bit", ToneFile(Pcm, 1, 44100, 32, 30), 44100, 1, SampleKind::Int32, ToneSamples(Pcm, 1, 44100, 32, 30)},
        {"float", ToneFile(Float, 6, 96000, 32, 20), 96000, 6, SampleKind::Float32, ToneSamples(Float, 6, 96000, 32, 20)},
        {"extensible 24-bit PCM",
         Riff(ExtensibleFormat(Pcm, 2, 48000, 24) + Chunk("data", ToneSamples(Pcm, 2, 48000, 24, 10))), 48000, 2,
         SampleKind::Int24, ToneSamples(Pcm, 2, 48000, 24, 10)},
        {"extensible float",
         Riff(ExtensibleFormat(Float, 8, 32000, 32) + Chunk("data", ToneSamples(Float, 8, 32000, 32, 10))), 32000, 8,
         SampleKind::Float32, ToneSamples(Float, 8, 32000, 32, 10)},
        {"other chunks around, one of odd size",
         Riff(list + Format(Pcm, 2, 22050, 16) + list + Chunk("data", tone16) + Chunk("cue ", Le32(0))), 22050, 2,
         SampleKind::Int16, tone16},
        {"samples before their format", Riff(Chunk("data", tone16) + Format(Pcm, 2, 22050, 16)), 22050, 2,
         SampleKind::Int16, tone16},
        {"a partial frame at the end is dropped", Riff(Format(Pcm, 2, 22050, 16) + Chunk("data", tone16 + "\x01\x02\x03")),
         22050, 2, SampleKind::Int16, tone16},
        {"the last pad byte missing",
         [&] {
             // Three 8-bit samples leave the data chunk odd in size, so its pad byte is the last
             // byte of the file. Chopping that byte and rewriting the RIFF size at offset 4 as the
             // new size less 8 leaves a file that is otherwise consistent.
             QByteArray file = Riff(Format(Pcm, 1, 8000, 8) + Chunk("data", QByteArray("\x80\x90\xA0", 3)));
             file.chop(1);
             file.replace(4, 4, Le32(static_cast<std::uint32_t>(file.size() - 8)));
             return file;
         }(),
         8000, 1, SampleKind::UInt8, QByteArray("\x80\x90\xA0", 3)},
        {"bytes after the RIFF form", ToneFile(Pcm, 2, 22050, 16, 50) + QByteArray(7, '\xFF'), 22050, 2,
         SampleKind::Int16, tone16},
        {"no samples", Riff(Format(Pcm, 1, 11025, 16) + Chunk("data", {})), 11025, 1, SampleKind::Int16, {}},
    };
    for (const GoodFile& good : files) {
        SCOPED_TRACE(good.what);
        const WavReadResult result = ReadWav(good.file);
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.sound->sampleRate, good.sampleRate);
        EXPECT_EQ(result.sound->channels, good.channels);
        EXPECT_EQ(result.sound->format, good.format);
        EXPECT_EQ(result.sound->samples, good.samples);
    }
}

// One refused file and a part of the message it must produce; the test looks for that part
// anywhere in the error.
struct BadFile {
    const char* what;
    QByteArray file;
    const char* message;
};

TEST(WavFile, ADamagedOrUnsupportedFileIsRefusedNamingWhatIsWrong)
{
    // Eight 16-bit mono samples make a 24-byte data chunk, and the format chunk is also 24 bytes.
    // With the 12-byte RIFF header the good file is 60 bytes and its form size is 52, and whatever
    // follows the format chunk starts at byte 36. The messages below quote these figures.
    const QByteArray data = Chunk("data", ToneSamples(Pcm, 1, 8000, 16, 8));
    const QByteArray format = Format(Pcm, 1, 8000, 16);
    const QByteArray good = Riff(format + data);
    // The sub-format GUID starts 24 bytes into the extensible chunk's payload, after the 16-byte
    // base header, the extension size, the valid bits and the channel mask. Index 8+24+15
    // therefore alters the GUID's last byte.
    QByteArray badSubFormat = ExtensibleFormat(Pcm, 1, 8000, 16);
    badSubFormat[8 + 24 + 15] = 'x';
    // A chunk size of 0xFFFFFFFF must be reported as running past the end, and the unprintable
    // byte of its id shows as '?'. The frame-size case rewrites the block align at payload offset
    // 12.
    const std::vector<BadFile> files = {
        {"empty", {}, "the file is 0 bytes, too short for a WAV file"},
        {"a header only", good.left(11), "the file is 11 bytes, too short for a WAV file"},
        {"another container", "RIFX" + good.mid(4), "the file is no RIFF file: it starts with 'RIFX'"},
        {"another RIFF form", QByteArray(good).replace(8, 4, "AVI "), "the RIFF form is 'AVI ', not a WAVE sound"},
        {"cut in its samples", good.left(good.size() - 3), "the RIFF form of 52 bytes does not fit the file of 57 bytes"},
        {"a form size smaller than the form type", QByteArray(good).replace(4, 4, Le32(3)),
         "the RIFF form of 3 bytes does not fit the file of 60 bytes"},
        {"a chunk past the end", Riff(format + "data" + Le32(17) + QByteArray(16, '\0')),
         "the 'data' chunk at byte 36 (17 bytes) runs past the end of the file"},
        {"a huge chunk size", Riff(format + "LI\x01T" + Le32(0xFFFFFFFF) + data),
         "the 'LI?T' chunk at byte 36 (4294967295 bytes) runs past the end of the file"},
        {"a cut chunk header", Riff(format + data + "LIST"), "the chunk header at byte 60 is cut off"},
        {"no format", Riff(data), "the file has no 'fmt ' chunk"},
        {"no samples", Riff(format + Chunk("fact", Le32(8))), "the file has no 'data' chunk"},
        {"two formats", Riff(format + format + data), "the file has more than one 'fmt ' chunk"},
        {"two sample chunks", Riff(format + data + data), "the file has more than one 'data' chunk"},
        {"a short format", Riff(Chunk("fmt ", format.mid(8, 14)) + data),
         "the 'fmt ' chunk is 14 bytes, shorter than a format header (16)"},
        {"ADPCM", Riff(Format(2, 1, 8000, 4) + data),
         "the sound is compressed as Microsoft ADPCM (format tag 2), which is not played: only PCM and float samples are"},
        {"\u00B5-law", Riff(Format(7, 1, 8000, 8) + data), "compressed as \u00B5-law (format tag 7)"},
        {"an unknown format", Riff(Format(0x1234, 1, 8000, 16) + data),
         "the sound's format (tag 4660) is not played: only PCM and float samples are"},
        {"12-bit PCM", Riff(Format(Pcm, 1, 8000, 12) + data), "12-bit PCM samples are not played (8, 16, 24 and 32 bits are)"},
        {"64-bit floats", Riff(Format(Float, 1, 8000, 64) + data), "64-bit float samples are not played (32-bit ones are)"},
        {"no channels", Riff(Format(Pcm, 0, 8000, 16) + data), "the sound has 0 channels (1 to 8 are played)"},
        {"nine channels", Riff(Format(Pcm, 9, 8000, 16) + data), "the sound has 9 channels (1 to 8 are played)"},
        {"no sample rate", Riff(Format(Pcm, 1, 0, 16) + data), "the sample rate of 0 Hz is out of range (1000 to 384000 Hz)"},
        {"a huge sample rate", Riff(Format(Pcm, 1, 4000000, 16) + data),
         "the sample rate of 4000000 Hz is out of range (1000 to 384000 Hz)"},
        {"a wrong frame size", Riff(QByteArray(format).replace(8 + 12, 2, Le16(3)) + data),
         "the frame size of 3 bytes does not match 1 channels of 16-bit samples"},
        {"an extensible format without its extension", Riff(Format(Extensible, 1, 8000, 16) + data),
         "the extensible 'fmt ' chunk is cut short: it has no sub-format"},
        {"an extensible format of another family", Riff(badSubFormat + data),
         "the extensible format's sub-format is not a format of the WAVE family"},
        {"an extensible ADPCM", Riff(ExtensibleFormat(2, 1, 8000, 16) + data), "compressed as Microsoft ADPCM"},
    };
    for (const BadFile& bad : files) {
        SCOPED_TRACE(bad.what);
        const WavReadResult result = ReadWav(bad.file);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find(bad.message), std::string::npos) << result.error;
    }
}

// One sample of each format, from its bytes.
WavSound OneSample(SampleKind format, QByteArray bytes)
{
    // The sound is 8000 Hz mono, so each conversion case is one frame of one sample.
    return {8000, 1, format, std::move(bytes)};
}

QByteArray FloatBytes(float value)
{
    // Copies the float's four bytes in the machine's byte order.
    QByteArray bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

struct Conversion {
    WavSound from;
    SampleKind to;
    QByteArray expected;
};

TEST(WavFile, SamplesConvertToTheSameLevelInAnotherFormat)
{
    // Levels are relative to full scale. Int16 0x4000 is half of full scale, so it becomes UInt8
    // 0xC0 (the 0x80 bias plus 0x40), Int32 0x40000000 and float 0.5. The Int24 bytes 00 00 C0
    // read little-endian as 0xC00000, which is minus half, giving Int16 0xC000. Floats at or
    // beyond ±1 clamp to 0x7FFF and 0x8000, NaN becomes 0, and float to float keeps 2.5 unclamped.
    const std::vector<Conversion> conversions = {
        {OneSample(SampleKind::Int16, Le16(0x4000)), SampleKind::UInt8, "\xC0"},
        {OneSample(SampleKind::Int16, Le16(0x4000)), SampleKind::Int32, Le32(0x40000000)},
        {OneSample(SampleKind::Int16, Le16(0x4000)), SampleKind::Float32, FloatBytes(0.5f)},
        {OneSample(SampleKind::Int24, QByteArray("\x00\x00\xC0", 3)), SampleKind::Int16, Le16(0xC000)},
        {OneSample(SampleKind::Int24, QByteArray("\x56\x34\x12", 3)), SampleKind::Int32, Le32(0x12345600)},
        {OneSample(SampleKind::Int32, Le32(0x80000000)), SampleKind::Float32, FloatBytes(-1.0f)},
        {OneSample(SampleKind::Int32, Le32(0x7FFFFFFF)), SampleKind::Int16, Le16(0x7FFF)},
        {OneSample(SampleKind::UInt8, QByteArray(1, '\0')), SampleKind::Int16, Le16(0x8000)},
        {OneSample(SampleKind::Float32, FloatBytes(1.0f)), SampleKind::Int16, Le16(0x7FFF)},
        {OneSample(SampleKind::Float32, FloatBytes(-3.0f)), SampleKind::Int16, Le16(0x8000)},
        {OneSample(SampleKind::Float32, FloatBytes(2.5f)), SampleKind::Float32, FloatBytes(2.5f)},  // kept as it is
        {OneSample(SampleKind::Float32, FloatBytes(std::numeric_limits<float>::quiet_NaN())), SampleKind::Int16, Le16(0)},
    };
    for (const Conversion& conversion : conversions) {
        SCOPED_TRACE(conversion.from.samples.toHex().toStdString() + " to format " +
                     std::to_string(static_cast<int>(conversion.to)));
        const WavSound converted = ConvertSamples(conversion.from, conversion.to);
        EXPECT_EQ(converted.format, conversion.to);
        EXPECT_EQ(converted.samples.toHex(), conversion.expected.toHex());
    }
}

// Widening must keep every level exactly, so narrowing back restores the bytes. This holds for all
// 256 UInt8 values through each wider kind, and for 16-bit and 24-bit tones through float.
TEST(WavFile, WideningAndNarrowingBackKeepsEverySample)
{
    QByteArray every8;
    for (int value = 0; value < 256; ++value)
        every8.append(static_cast<char>(value));
    const WavSound bytes = OneSample(SampleKind::UInt8, every8);
    for (const SampleKind wider : {SampleKind::Int16, SampleKind::Int24, SampleKind::Int32, SampleKind::Float32})
        EXPECT_EQ(ConvertSamples(ConvertSamples(bytes, wider), SampleKind::UInt8).samples, every8);

    const WavSound tone{44100, 2, SampleKind::Int16, ToneSamples(Pcm, 2, 44100, 16, 500)};
    const WavSound asFloats = ConvertSamples(tone, SampleKind::Float32);
    // Conversion keeps the frame count; only the bytes per sample change.
    EXPECT_EQ(asFloats.frameCount(), tone.frameCount());
    EXPECT_EQ(ConvertSamples(asFloats, SampleKind::Int16).samples, tone.samples);
    const WavSound tone24{44100, 2, SampleKind::Int24, ToneSamples(Pcm, 2, 44100, 24, 500)};
    EXPECT_EQ(ConvertSamples(ConvertSamples(tone24, SampleKind::Float32), SampleKind::Int24).samples, tone24.samples);
}

}  // namespace
}  // namespace corvala
