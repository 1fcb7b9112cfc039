// The sound player on Qt Multimedia: the samples of a WAV sound, read from memory, go through an
// audio sink to the default sound output. The sound module.

#include "sound_player.h"
#include "wav_file.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QObject>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>

namespace corvala {

namespace {

std::optional<QAudioFormat::SampleFormat> QtSampleFormat(SampleKind kind)
{
    switch (kind) {
    case SampleKind::UInt8: return QAudioFormat::UInt8;
    case SampleKind::Int16: return QAudioFormat::Int16;
    case SampleKind::Int32: return QAudioFormat::Int32;
    case SampleKind::Float32: return QAudioFormat::Float;
    case SampleKind::Int24: break;
    }
    return std::nullopt;
}

SampleKind SampleKindOf(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8: return SampleKind::UInt8;
    case QAudioFormat::Int32: return SampleKind::Int32;
    case QAudioFormat::Float: return SampleKind::Float32;
    default: return SampleKind::Int16;
    }
}

// The format the output is to play the sound in: the sound's own samples when the output takes
// them (24-bit ones widened), else floats, which keep every bit of the narrower integers, else
// 16-bit integers. Always the sound's own rate and channels.
std::optional<QAudioFormat> OutputFormat(const QAudioDevice& device, const WavSound& sound)
{
    const SampleKind own = sound.format == SampleKind::Int24 ? SampleKind::Int32 : sound.format;
    for (const SampleKind kind : std::array{own, SampleKind::Float32, SampleKind::Int16}) {
        QAudioFormat format;
        format.setSampleRate(sound.sampleRate);
        format.setChannelCount(sound.channels);
        format.setChannelConfig(QAudioFormat::defaultChannelConfigForChannelCount(sound.channels));
        format.setSampleFormat(*QtSampleFormat(kind));
        if (device.isFormatSupported(format))
            return format;
    }
    return std::nullopt;
}

// How long an output that has taken all samples is kept open beyond the time its buffer takes
// to play out.
constexpr int PlayOutMarginMilliseconds = 500;

class QtSoundPlayer final : public SoundPlayer {
public:
    QtSoundPlayer()
    {
        closing_.setSingleShot(true);
        QObject::connect(&closing_, &QTimer::timeout, &closing_, [this] {
            if (output_ && output_->state() == QAudio::IdleState)
                Stop();
        });
    }
    ~QtSoundPlayer() override { Stop(); }

    bool Play(const QByteArray& wav, QString& problem) override
    {
        Stop();
        const WavReadResult read = ReadWav(wav);
        if (!read.ok()) {
            problem = QString::fromStdString(read.error);
            return false;
        }
        const WavSound& sound = *read.sound;
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            problem = QObject::tr("there is no sound output");
            return false;
        }
        const std::optional<QAudioFormat> format = OutputFormat(device, sound);
        if (!format) {
            problem = QObject::tr("the sound output \"%1\" does not play sounds of %2 Hz with %3 channels")
                          .arg(device.description())
                          .arg(sound.sampleRate)
                          .arg(sound.channels);
            return false;
        }
        source_ = std::make_unique<QBuffer>();
        source_->setData(ConvertSamples(sound, SampleKindOf(format->sampleFormat())).samples);
        source_->open(QIODevice::ReadOnly);
        output_ = std::make_unique<QAudioSink>(device, *format);
        // The output pulls the samples as it needs them; once it has taken them all it turns
        // idle, and is closed when what it holds has played out.
        QObject::connect(output_.get(), &QAudioSink::stateChanged, &closing_, [this](QAudio::State state) {
            if (state == QAudio::IdleState)
                closing_.start(PlayOutMarginMilliseconds +
                               static_cast<int>(output_->format().durationForBytes(static_cast<qint32>(output_->bufferSize())) / 1000));
        });
        output_->start(source_.get());
        if (output_->error() != QAudio::NoError) {
            problem = QObject::tr("the sound output \"%1\" cannot be opened").arg(device.description());
            Stop();
            return false;
        }
        return true;
    }

    void Stop() override
    {
        closing_.stop();
        if (output_)
            output_->stop();
        output_.reset();
        source_.reset();
    }

    bool playing() const override
    {
        return output_ && output_->state() == QAudio::ActiveState;
    }

private:
    // Closes an idle output once it has played out.
    QTimer closing_;
    // The samples being played; the output reads them and goes first.
    std::unique_ptr<QBuffer> source_;
    std::unique_ptr<QAudioSink> output_;
};

}  // namespace

// The sound module's entry: the sound player.
extern "C" Q_DECL_EXPORT void corvala_make_sound_player(std::unique_ptr<SoundPlayer>& player)
{
    player = std::make_unique<QtSoundPlayer>();
}

}  // namespace corvala
