#pragma once

#include <QByteArray>

#include <cstdint>
#include <string_view>

// WAV files built byte by byte as sound editors write them, well-formed or damaged on purpose.
namespace corvala::testing {

namespace wav {

constexpr std::uint16_t Pcm = 1;
constexpr std::uint16_t Float = 3;
constexpr std::uint16_t Extensible = 0xFFFE;

QByteArray Le16(std::uint16_t value);
QByteArray Le32(std::uint32_t value);

// A chunk: its id, its size, its body and the pad byte of an odd size.
QByteArray Chunk(std::string_view id, const QByteArray& body);
// A 'fmt ' chunk of the plain 16-byte header; the frame size follows from channels and bits.
QByteArray Format(std::uint16_t tag, int channels, int sampleRate, int bits);
// A 'fmt ' chunk of the extensible format with the sub-format `tag`.
QByteArray ExtensibleFormat(std::uint16_t tag, int channels, int sampleRate, int bits);
// The RIFF 'WAVE' form holding the chunks.
QByteArray Riff(const QByteArray& chunks);

// A sine tone of 440 Hz at half of full scale, `frames` frames long, every channel alike, as
// samples of the format (integers of 8 to 32 bits or 32-bit floats).
QByteArray ToneSamples(std::uint16_t tag, int channels, int sampleRate, int bits, int frames);
// A complete WAV file of that tone.
QByteArray ToneFile(std::uint16_t tag, int channels, int sampleRate, int bits, int frames);

}  // namespace wav

}  // namespace corvala::testing
