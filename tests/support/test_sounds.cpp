/*
 * Builds WAV byte streams in memory for tests. Little-endian integer helpers feed Chunk, which
 * wraps a body in its id and size. Format, ExtensibleFormat and Riff build on Chunk to produce the
 * format chunk and the file header. ToneSamples makes the sample bytes for a given format, and
 * ToneFile joins a plain format chunk, a data chunk of those samples and the RIFF header. No
 * function keeps state, so tests may call them in any order and combine them by hand to build
 * damaged files.
 */
#include "test_sounds.h"

#include <cmath>
#include <cstring>

namespace corvala::testing::wav {

// The low byte goes first: 0x1234 gives the bytes 0x34, 0x12.
QByteArray Le16(std::uint16_t value)
{
    QByteArray bytes;
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>(value >> 8));
    return bytes;
}

QByteArray Le32(std::uint32_t value)
{
    // The lower half goes first, so 0x00010002 gives 02 00 01 00.
    return Le16(static_cast<std::uint16_t>(value)) + Le16(static_cast<std::uint16_t>(value >> 16));
}

QByteArray Chunk(std::string_view id, const QByteArray& body)
{
    // The size field counts only the body, not the pad byte: a 3-byte body gives a 12-byte chunk
    // whose size field says 3.
    QByteArray chunk = QByteArray(id.data(), static_cast<qsizetype>(id.size())) + Le32(static_cast<std::uint32_t>(body.size())) + body;
    if (body.size() % 2 != 0)
        chunk.append('\0');
    return chunk;
}

namespace {

QByteArray FormatHeader(std::uint16_t tag, int channels, int sampleRate, int bits)
{
    // For 2 channels of 16 bits at 44100 Hz, the frame is 4 bytes and the byte rate is 176400.
    const int frameBytes = channels * bits / 8;
    return Le16(tag) + Le16(static_cast<std::uint16_t>(channels)) + Le32(static_cast<std::uint32_t>(sampleRate)) +
           Le32(static_cast<std::uint32_t>(sampleRate * frameBytes)) + Le16(static_cast<std::uint16_t>(frameBytes)) +
           Le16(static_cast<std::uint16_t>(bits));
}

void Append(QByteArray& out, std::uint32_t value, int bytes)
{
    // Writes the lowest `bytes` bytes, low byte first, and drops the rest; -1 cast to 32 bits
    // gives FF FF FF when `bytes` is 3.
    for (int i = 0; i < bytes; ++i, value >>= 8)
        out.append(static_cast<char>(value & 0xFF));
}

}  // namespace

QByteArray Format(std::uint16_t tag, int channels, int sampleRate, int bits)
{
    return Chunk("fmt ", FormatHeader(tag, channels, sampleRate, bits));
}

QByteArray ExtensibleFormat(std::uint16_t tag, int channels, int sampleRate, int bits)
{
    const QByteArray subFormat = Le16(tag) + QByteArray("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    // The extension size 22 covers the valid-bits field (2 bytes), the channel mask (4 bytes) and
    // the sub-format (a 2-byte tag plus 14 fixed bytes), so the chunk body is 16 + 2 + 22 = 40
    // bytes.
    return Chunk("fmt ", FormatHeader(Extensible, channels, sampleRate, bits) + Le16(22) +
                             Le16(static_cast<std::uint16_t>(bits)) + Le32(channels == 2 ? 3 : 4) + subFormat);
}

QByteArray Riff(const QByteArray& chunks)
{
    // The RIFF size counts the "WAVE" tag and the chunks, but not the first 8 bytes.
    return "RIFF" + Le32(static_cast<std::uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

QByteArray ToneSamples(std::uint16_t tag, int channels, int sampleRate, int bits, int frames)
{
    QByteArray samples;
    for (int frame = 0; frame < frames; ++frame) {
        const double value = 0.5 * std::sin(2 * M_PI * 440.0 * frame / sampleRate);
        for (int channel = 0; channel < channels; ++channel) {
            // A float sample always takes 4 bytes, whatever `bits` says, and its bit pattern is
            // written as it lies in memory.
            if (tag == Float) {
                const float sample = static_cast<float>(value);
                std::uint32_t bits32;
                std::memcpy(&bits32, &sample, sizeof bits32);
                Append(samples, bits32, 4);
            } else if (bits == 8) {
                // Eight-bit samples are unsigned and centred on 128.
                Append(samples, static_cast<std::uint32_t>(std::lround(128 + value * 127)), 1);
            } else {
                // Wider samples are signed. For 16 bits the scale is 32767, so a peak of 0.5
                // becomes 16384, and the int32 cast keeps negative values in two's complement for
                // Append.
                const double scale = std::ldexp(1.0, bits - 1) - 1;
                Append(samples, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(value * scale))), bits / 8);
            }
        }
    }
    return samples;
}

QByteArray ToneFile(std::uint16_t tag, int channels, int sampleRate, int bits, int frames)
{
    return Riff(Format(tag, channels, sampleRate, bits) +
                Chunk("data", ToneSamples(tag, channels, sampleRate, bits, frames)));
}

}  // namespace corvala::testing::wav
