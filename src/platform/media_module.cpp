#include "media_module.h"

#include "video_panel.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMetaObject>
#include <QObject>

namespace corvala {

namespace {

using MakePlayer = void (*)(PictureOutput, std::unique_ptr<MediaPlayer>&);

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

// The module next to the program, as installed, or where the build wrote it.
MakePlayer LoadMediaModule(QString& problem)
{
    static QLibrary module;
    static MakePlayer make = nullptr;
    if (make)
        return make;
    for (const QString& file : {QCoreApplication::applicationDirPath() + QStringLiteral("/libcorvala_media.so"),
                                QStringLiteral(CORVALA_MEDIA_MODULE)}) {
        module.setFileName(file);
        if (module.load()) {
            make = reinterpret_cast<MakePlayer>(module.resolve("corvala_make_media_player"));
            if (make)
                return make;
        }
        problem = module.errorString();
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<MediaPlayer> MakeMediaPlayer(VideoPanel& display)
{
    QString problem;
    std::unique_ptr<MediaPlayer> player;
    if (const MakePlayer make = LoadMediaModule(problem))
        make({[&display](QImage picture) { display.showPicture(std::move(picture)); },
              [&display] { display.clearPicture(); }},
             player);
    if (!player)
        player = std::make_unique<UnavailableMediaPlayer>(
            QObject::tr("the movie player cannot be loaded (%1)").arg(problem));
    return player;
}

}  // namespace corvala
