/*
 * Parses a RIFF WAVE file held in memory into interleaved frames and converts samples between
 * storage kinds. ReadWav checks the RIFF header and walks the chunks inside the declared form to
 * find exactly one 'fmt ' and one 'data' chunk. It then hands the format body to ReadFormat, which
 * resolves the extensible tag and checks sample kind, channel count, rate and frame size, giving
 * an error text instead of a format on refusal. ConvertSamples maps each stored sample to a double
 * through SampleValue and writes it back through StoreSample in the target kind.
 */
#include "wav_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <string_view>

namespace corvala {

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t ChunkHeaderSize = 8;
constexpr std::size_t FormatHeaderSize = 16;
constexpr std::size_t ExtensibleFormatSize = 40;
constexpr std::uint16_t PcmTag = 1;
constexpr std::uint16_t FloatTag = 3;
constexpr std::uint16_t ExtensibleTag = 0xFFFE;
constexpr int MaxChannels = 8;
constexpr std::uint32_t MinSampleRate = 1000;
constexpr std::uint32_t MaxSampleRate = 384000;
// The extensible format's sub-format: the format tag in its first two bytes, then these.
constexpr std::array<std::uint8_t, 14> SubFormatTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian values at an offset the caller has checked.
std::uint16_t U16(Bytes bytes, std::size_t at)
{
    // Both bytes are promoted to int before the shift, so the high byte's bits are kept.
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t U32(Bytes bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

bool IsId(Bytes bytes, std::size_t at, std::string_view id)
{
    return std::memcmp(bytes.data() + at, id.data(), 4) == 0;
}

// A four-character code for messages, quoted, with anything unprintable shown as '?'.
std::string QuotedId(Bytes bytes, std::size_t at)
{
    // For example, the bytes 'd', 'a', 0x00, 'a' give 'da?a' with its quotes.
    std::string id = "'";
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint8_t c = bytes[at + i];
        id += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    return id + "'";
}

// Only the compressed formats named here get a name in messages; any other tag gets an empty
// string and is reported by its number.
std::string CompressionName(std::uint16_t tag)
{
    switch (tag) {
    case 0x0002: return "Microsoft ADPCM";
    case 0x0006: return "A-law";
    case 0x0007: return "\u00B5-law";
    case 0x0011: return "IMA ADPCM";
    case 0x0031: return "GSM 6.10";
    case 0x0050: return "MPEG";
    case 0x0055: return "MPEG layer 3";
    default: return {};
    }
}

// The format as ReadFormat accepts it; channels and sampleRate stay 0 until ReadFormat fills them
// in after all its checks.
struct Format {
    SampleKind kind = SampleKind::Int16;
    int channels = 0;
    int sampleRate = 0;
};

struct FormatResult {
    std::optional<Format> format;
    std::string error;
};

FormatResult Refuse(std::string error)
{
    return {std::nullopt, std::move(error)};
}

// The sample kind of a format tag (PCM or float) and sample width; an error when it has none.
FormatResult SampleKindOf(std::uint16_t tag, std::uint16_t bits)
{
    Format format;
    if (tag == PcmTag) {
        switch (bits) {
        case 8: format.kind = SampleKind::UInt8; break;
        case 16: format.kind = SampleKind::Int16; break;
        case 24: format.kind = SampleKind::Int24; break;
        case 32: format.kind = SampleKind::Int32; break;
        default: return Refuse(std::to_string(bits) + "-bit PCM samples are not played (8, 16, 24 and 32 bits are)");
        }
        return {format, {}};
    }
    if (tag == FloatTag) {
        if (bits != 32)
            return Refuse(std::to_string(bits) + "-bit float samples are not played (32-bit ones are)");
        format.kind = SampleKind::Float32;
        return {format, {}};
    }
    const std::string name = CompressionName(tag);
    return Refuse((name.empty() ? "the sound's format (tag " + std::to_string(tag) + ")"
                                : "the sound is compressed as " + name + " (format tag " + std::to_string(tag) + "), which") +
                  " is not played: only PCM and float samples are");
}

FormatResult ReadFormat(Bytes body)
{
    if (body.size() < FormatHeaderSize)
        return Refuse("the 'fmt ' chunk is " + std::to_string(body.size()) + " bytes, shorter than a format header (16)");
    std::uint16_t tag = U16(body, 0);
    const std::uint16_t channels = U16(body, 2);
    const std::uint32_t sampleRate = U32(body, 4);
    const std::uint16_t blockAlign = U16(body, 12);
    const std::uint16_t bits = U16(body, 14);
    if (tag == ExtensibleTag) {
        // An extensible chunk needs at least 40 bytes and an extension size field at offset 16 of
        // at least 22 (40 less the 18 bytes before the extension), so offsets 24 to 39 lie within
        // what the writer declared.
        if (body.size() < ExtensibleFormatSize || U16(body, 16) < ExtensibleFormatSize - 18)
            return Refuse("the extensible 'fmt ' chunk is cut short: it has no sub-format");
        // The 14 bytes from offset 26 must match SubFormatTail exactly; only the two bytes at
        // offset 24, read next as the tag, may vary.
        if (!std::equal(SubFormatTail.begin(), SubFormatTail.end(), body.begin() + 26))
            return Refuse("the extensible format's sub-format is not a format of the WAVE family");
        tag = U16(body, 24);
    }
    // The sample kind is checked before channels, rate and frame size, so a compressed sound is
    // reported as compressed rather than through one of its other fields.
    FormatResult result = SampleKindOf(tag, bits);
    if (!result.format)
        return result;
    if (channels < 1 || channels > MaxChannels)
        return Refuse("the sound has " + std::to_string(channels) + " channels (1 to 8 are played)");
    if (sampleRate < MinSampleRate || sampleRate > MaxSampleRate)
        return Refuse("the sample rate of " + std::to_string(sampleRate) + " Hz is out of range (1000 to 384000 Hz)");
    // The frame size must be the channel count times the stored sample width: stereo 24-bit needs
    // 2 × 3 = 6 bytes, mono 8-bit needs 1.
    if (blockAlign != channels * BytesPerSample(result.format->kind))
        return Refuse("the frame size of " + std::to_string(blockAlign) + " bytes does not match " +
                      std::to_string(channels) + " channels of " + std::to_string(bits) + "-bit samples");
    result.format->channels = channels;
    result.format->sampleRate = static_cast<int>(sampleRate);
    return result;
}

WavReadResult Failure(std::string error)
{
    return {std::nullopt, std::move(error)};
}

// A sample as a value from -1 up to (not including) 1.
double SampleValue(const std::uint8_t* p, SampleKind kind)
{
    // Each integer kind is divided by 2 to the power of its width less one, so the most negative
    // code gives exactly -1 and the most positive falls just short of 1.
    switch (kind) {
    // 8-bit samples are unsigned with 128 as silence: 0 gives -1.0, 128 gives 0 and 255 gives
    // 127/128.
    case SampleKind::UInt8: return (p[0] - 128) / 128.0;
    case SampleKind::Int16: return static_cast<std::int16_t>(p[0] | p[1] << 8) / 32768.0;
    case SampleKind::Int24: {
        // The three bytes go into the top of a 32-bit word, so the sample's sign bit becomes the
        // word's and dividing by 2^31 keeps the 24-bit scale: bytes 00 00 80 give -1.0, bytes 00
        // 00 40 give 0.5.
        const std::uint32_t bits = static_cast<std::uint32_t>(p[0]) << 8 | static_cast<std::uint32_t>(p[1]) << 16 |
                                   static_cast<std::uint32_t>(p[2]) << 24;
        return static_cast<std::int32_t>(bits) / 2147483648.0;
    }
    case SampleKind::Int32: return static_cast<std::int32_t>(U32(Bytes(p, 4), 0)) / 2147483648.0;
    case SampleKind::Float32: {
        const std::uint32_t bits = U32(Bytes(p, 4), 0);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // NaN becomes silence, and any other float, infinities included, is clamped into -1..1.
        return std::isnan(value) ? 0.0 : std::clamp(static_cast<double>(value), -1.0, 1.0);
    }
    }
    return 0.0;
}

// The integer of `bits` bits for a value, its low bits dropped, kept in range.
std::int64_t Quantised(double value, int bits)
{
    const double scale = std::ldexp(1.0, bits - 1);
    // Flooring drops the low bits, and the clamp keeps +1.0 in range: Quantised(1.0, 16) floors to
    // 32768, which is clamped to 32767, while Quantised(-1.0, 16) gives -32768.
    return static_cast<std::int64_t>(std::clamp(std::floor(value * scale), -scale, scale - 1));
}

void StoreLittleEndian(std::uint8_t* p, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i, value >>= 8)
        p[i] = static_cast<std::uint8_t>(value);
}

void StoreSample(std::uint8_t* p, double value, SampleKind kind)
{
    switch (kind) {
    // Adding 128 moves the signed range -128..127 to the unsigned 0..255.
    case SampleKind::UInt8: p[0] = static_cast<std::uint8_t>(Quantised(value, 8) + 128); break;
    case SampleKind::Int16: StoreLittleEndian(p, static_cast<std::uint32_t>(Quantised(value, 16)), 2); break;
    case SampleKind::Int24: StoreLittleEndian(p, static_cast<std::uint32_t>(Quantised(value, 24)), 3); break;
    case SampleKind::Int32: StoreLittleEndian(p, static_cast<std::uint32_t>(Quantised(value, 32)), 4); break;
    case SampleKind::Float32: {
        const float sample = static_cast<float>(value);
        std::uint32_t bits;
        std::memcpy(&bits, &sample, sizeof bits);
        StoreLittleEndian(p, bits, 4);
        break;
    }
    }
}

}  // namespace

int BytesPerSample(SampleKind kind)
{
    switch (kind) {
    case SampleKind::UInt8: return 1;
    case SampleKind::Int16: return 2;
    case SampleKind::Int24: return 3;
    case SampleKind::Int32:
    case SampleKind::Float32: return 4;
    }
    return 1;
}

WavReadResult ReadWav(const QByteArray& file)
{
    const Bytes bytes(reinterpret_cast<const std::uint8_t*>(file.constData()), static_cast<std::size_t>(file.size()));
    if (bytes.size() < 12)
        return Failure("the file is " + std::to_string(bytes.size()) + " bytes, too short for a WAV file");
    if (!IsId(bytes, 0, "RIFF"))
        return Failure("the file is no RIFF file: it starts with " + QuotedId(bytes, 0));
    const std::uint32_t formSize = U32(bytes, 4);
    // The form must hold at least the 4-byte WAVE id and fit after the 8-byte RIFF header: a
    // 44-byte file allows a form of 4 to 36 bytes. bytes.size() is at least 12 here, so the
    // subtraction cannot wrap.
    if (formSize < 4 || formSize > bytes.size() - ChunkHeaderSize)
        return Failure("the RIFF form of " + std::to_string(formSize) + " bytes does not fit the file of " +
                       std::to_string(bytes.size()) + " bytes");
    if (!IsId(bytes, 8, "WAVE"))
        return Failure("the RIFF form is " + QuotedId(bytes, 8) + ", not a WAVE sound");

    const std::size_t end = ChunkHeaderSize + formSize;
    std::optional<Bytes> format;
    std::optional<Bytes> data;
    for (std::size_t at = 12; at < end;) {
        if (end - at < ChunkHeaderSize)
            return Failure("the chunk header at byte " + std::to_string(at) + " is cut off");
        const std::uint32_t size = U32(bytes, at + 4);
        const std::string id = QuotedId(bytes, at);
        // Comparing the size with the room left, rather than adding it to `at`, keeps a huge
        // declared size from wrapping; the check above makes this subtraction non-negative.
        if (size > end - at - ChunkHeaderSize)
            return Failure("the " + id + " chunk at byte " + std::to_string(at) + " (" + std::to_string(size) +
                           " bytes) runs past the end of the file");
        const Bytes body = bytes.subspan(at + ChunkHeaderSize, size);
        const bool isFormat = IsId(bytes, at, "fmt ");
        const bool isData = IsId(bytes, at, "data");
        if ((isFormat && format) || (isData && data))
            return Failure("the file has more than one " + id + " chunk");
        if (isFormat)
            format = body;
        if (isData)
            data = body;
        // Chunks start at even offsets; a pad byte missing at the very end is forgiven.
        at = std::min(end, at + ChunkHeaderSize + size + (size & 1));
    }
    if (!format)
        return Failure("the file has no 'fmt ' chunk");
    if (!data)
        return Failure("the file has no 'data' chunk");

    // The format is parsed only after the whole walk, so a broken chunk layout is reported before
    // a bad format, and 'fmt ' may come before or after 'data'.
    const FormatResult read = ReadFormat(*format);
    if (!read.format)
        return Failure(read.error);
    WavSound sound;
    sound.sampleRate = read.format->sampleRate;
    sound.channels = read.format->channels;
    sound.format = read.format->kind;
    // Only whole frames are kept: stereo 16-bit frames are 4 bytes, so a 'data' body of 10 bytes
    // keeps 8.
    const std::size_t whole = data->size() - data->size() % static_cast<std::size_t>(sound.bytesPerFrame());
    sound.samples = QByteArray(reinterpret_cast<const char*>(data->data()), static_cast<qsizetype>(whole));
    return {std::move(sound), {}};
}

WavSound ConvertSamples(const WavSound& sound, SampleKind format)
{
    WavSound converted{sound.sampleRate, sound.channels, format, {}};
    if (format == sound.format) {
        converted.samples = sound.samples;
        return converted;
    }
    const int from = BytesPerSample(sound.format);
    const int to = BytesPerSample(format);
    // Samples are converted one by one in file order, so the interleaving of the channels carries
    // over unchanged.
    const qsizetype count = sound.samples.size() / from;
    converted.samples = QByteArray(count * to, Qt::Uninitialized);
    const auto* in = reinterpret_cast<const std::uint8_t*>(sound.samples.constData());
    auto* out = reinterpret_cast<std::uint8_t*>(converted.samples.data());
    // Going through a double, the 16-bit sample 16384 becomes 0.5 and then the 24-bit 4194304,
    // whose low 8 bits are zero; going from 24 to 16 bits floors the low 8 bits away.
    for (qsizetype i = 0; i < count; ++i)
        StoreSample(out + i * to, SampleValue(in + i * from, sound.format), format);
    return converted;
}

}  // namespace corvala
