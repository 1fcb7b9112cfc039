#include "media_module.h"

#include "loadable_module.h"
#include "video_panel.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

namespace corvala {

namespace {

using MakeMediaPlayerEntry = void (*)(PictureOutput, std::unique_ptr<MediaPlayer>&);
using MakeSoundPlayerEntry = void (*)(std::unique_ptr<SoundPlayer>&);

// The player when the media module is missing: every movie it is to play fails at once, with
// the reason, and the flow that waits for it goes on.
class UnavailableMediaPlayer final : public MediaPlayer {
public:
    explicit UnavailableMediaPlayer(QString reason) : reason_(std::move(reason)) {}

    void setFileName(const QString& fileName) override { fileName_ = fileName; }
    const QString& fileName() const override { return fileName_; }
    void setNotify(bool notify) override { notify_ = notify; }
    void Open() override
    {
        notify_ = true;
        open_ = true;
    }
    void Play() override
    {
        const bool notify = notify_;
        notify_ = true;
        if (!open_)
            return;
        const unsigned generation = ++generation_;
        QMetaObject::invokeMethod(
            &messages_,
            [this, generation, notify] {
                if (generation != generation_)
                    return;
                if (OnFailure)
                    OnFailure(fileName_, reason_);
                if (notify && OnNotify)
                    OnNotify();
            },
            Qt::QueuedConnection);
    }
    void Stop() override { supersede(); }
    void Close() override
    {
        supersede();
        open_ = false;
    }
    void Pause() override { notify_ = true; }
    TMPModes Mode() const override { return open_ ? TMPModes::mpStopped : TMPModes::mpNotReady; }

private:
    void supersede()
    {
        notify_ = true;
        ++generation_;
    }

    QString reason_;
    QString fileName_;
    bool notify_ = true;
    bool open_ = false;
    unsigned generation_ = 0;
    // Receives the posted reports; they die with the player.
    QObject messages_;
};

// The player when the media module is missing: every sound is refused with the reason.
class UnavailableSoundPlayer final : public SoundPlayer {
public:
    explicit UnavailableSoundPlayer(QString reason) : reason_(std::move(reason)) {}

    bool Play(const QByteArray&, QString& problem) override
    {
        problem = reason_;
        return false;
    }
    void Stop() override {}
    bool playing() const override { return false; }

private:
    QString reason_;
};

// The entry `symbol` of the movie module and of the sound module; null, and the problem, when
// it cannot be had.
QFunctionPointer ResolveInMovieModule(const char* symbol, QString& problem)
{
    static LoadableModule module(QStringLiteral("libcorvala_media.so"), QStringLiteral(CORVALA_MEDIA_MODULE));
    return module.resolve(symbol, problem);
}

QFunctionPointer ResolveInSoundModule(const char* symbol, QString& problem)
{
    static LoadableModule module(QStringLiteral("libcorvala_sound.so"), QStringLiteral(CORVALA_SOUND_MODULE));
    return module.resolve(symbol, problem);
}

}  // namespace

std::unique_ptr<MediaPlayer> MakeMediaPlayer(VideoPanel& display)
{
    QString problem;
    std::unique_ptr<MediaPlayer> player;
    if (const auto make = reinterpret_cast<MakeMediaPlayerEntry>(ResolveInMovieModule("corvala_make_media_player", problem)))
        make({[&display](QImage picture) { display.showPicture(std::move(picture)); },
              [&display] { display.clearPicture(); }, [&display] { return display.pictureSize(); }},
             player);
    if (!player)
        player = std::make_unique<UnavailableMediaPlayer>(
            QObject::tr("the movie player cannot be loaded (%1)").arg(problem));
    return player;
}

std::unique_ptr<SoundPlayer> MakeSoundPlayer()
{
    QString problem;
    std::unique_ptr<SoundPlayer> player;
    if (const auto make = reinterpret_cast<MakeSoundPlayerEntry>(ResolveInSoundModule("corvala_make_sound_player", problem)))
        make(player);
    if (!player)
        player = std::make_unique<UnavailableSoundPlayer>(QObject::tr("the sound player cannot be loaded (%1)").arg(problem));
    return player;
}

}  // namespace corvala
