// Fuzz target of the WAV reader. An input is a whole WAV file: it is read from memory, and the
// samples of a sound that reads are converted to the formats a sound output may ask for.
// Besides crashes the target stops when a sound that reads breaks the reader's promises (whole
// frames, channels and rate in range), or when a conversion loses frames or, from samples of
// 24 bits or fewer, does not come back to the same samples from floats.

#include "platform/wav_file.h"
#include "support/require.h"

#include <QByteArray>

#include <cstdint>

namespace {

using corvala::fuzz::Require;
using corvala::SampleKind;
using corvala::WavSound;

void convert(const WavSound& sound)
{
    for (const SampleKind format : {SampleKind::UInt8, SampleKind::Int16, SampleKind::Int32, SampleKind::Float32}) {
        const WavSound converted = corvala::ConvertSamples(sound, format);
        Require(converted.format == format && converted.channels == sound.channels && converted.sampleRate == sound.sampleRate,
                "a conversion keeps the rate and the channels");
        Require(converted.samples.size() == sound.frameCount() * converted.bytesPerFrame(),
                "a conversion keeps every frame");
    }
    if (sound.format != SampleKind::Int32 && sound.format != SampleKind::Float32)
        Require(corvala::ConvertSamples(corvala::ConvertSamples(sound, SampleKind::Float32), sound.format).samples == sound.samples,
                "samples of 24 bits or fewer come back unchanged from floats");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const corvala::WavReadResult result = corvala::ReadWav(file);
    Require(result.ok() == result.error.empty(), "a file is either read or refused with a message");
    if (!result.sound)
        return 0;
    const WavSound& sound = *result.sound;
    Require(sound.channels >= 1 && sound.channels <= 8, "a sound has 1 to 8 channels");
    Require(sound.sampleRate >= 1000 && sound.sampleRate <= 384000, "a sound's rate is in range");
    Require(sound.samples.size() % sound.bytesPerFrame() == 0, "a sound holds whole frames");
    Require(sound.samples.size() <= file.size(), "a sound's samples come from the file");
    convert(sound);
    return 0;
}
