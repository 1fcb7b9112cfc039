#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>

namespace corvala {

// How one sample of a sound is stored: unsigned 8-bit, signed little-endian integers of 16, 24
// or 32 bits, or 32-bit IEEE floats.
enum class SampleKind { UInt8, Int16, Int24, Int32, Float32 };

int BytesPerSample(SampleKind kind);

// The samples of a WAV sound, ready for a sound output: whole frames (one sample per channel,
// channels interleaved), as many as the file holds.
struct WavSound {
    int sampleRate = 0;
    int channels = 0;
    SampleKind format = SampleKind::Int16;
    QByteArray samples;

    int bytesPerFrame() const { return channels * BytesPerSample(format); }
    qsizetype frameCount() const { return samples.size() / bytesPerFrame(); }
};

// A sound, or why the file holds none that can be played.
struct WavReadResult {
    std::optional<WavSound> sound;
    std::string error;

    bool ok() const { return sound.has_value(); }
};

// Reads a complete WAV file held in memory (a RIFF 'WAVE' form): the 'fmt ' and 'data' chunks,
// other chunks skipped. Integer PCM of 8, 16, 24 and 32 bits and 32-bit float samples are taken,
// plain or in the extensible format, with 1 to 8 channels. Anything else is refused with a
// message naming what is wrong: a compressed format, a chunk that runs past the end, a header cut
// off, a missing 'fmt ' or 'data' chunk. The reader never reads outside `file`.
//
// Quirks of real writers that are taken as they come: bytes after the RIFF form, a last chunk
// without its pad byte, a 'data' chunk that ends with a partial frame (dropped).
WavReadResult ReadWav(const QByteArray& file);

// The sound with its samples stored as `format`, same rate and channels. Integers are scaled to
// the range of the new width (the low bits are dropped or zero), floats clamped to -1..1; a sound
// already in `format` comes back as it is.
WavSound ConvertSamples(const WavSound& sound, SampleKind format);

}  // namespace corvala
