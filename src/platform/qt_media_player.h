#pragma once

#include "media_player.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QMediaPlayer;
class QVideoFrame;

namespace corvala {

// The media player on Qt Multimedia: pictures through a video sink into the display window,
// sound to the default output. Part of the media module.
class QtMediaPlayer final : public QObject, public MediaPlayer {
public:
    explicit QtMediaPlayer(PictureOutput display);
    ~QtMediaPlayer() override;

    void setFileName(const QString& fileName) override { fileName_ = fileName; }
    const QString& fileName() const override { return fileName_; }
    void setNotify(bool notify) override { notify_ = notify; }

    void Open() override;
    void Play() override;
    void Stop() override;
    void Close() override;
    void Pause() override;
    TMPModes Mode() const override;

private:
    // Takes the one-shot notify setting of the command being issued.
    bool takeNotify();
    void supersedePlay();
    void reportEnd();
    void fail(const QString& reason);
    void onStatus(int status);
    void showFrame(const QVideoFrame& frame);
    // A player of this one's, its sound and picture outputs its own.
    std::unique_ptr<QMediaPlayer> makePlayer();
    // Hands the player over to be deleted later when it is still loading its movie; true then,
    // and this one has no player until it makes the next.
    bool retireIfLoading();

    static constexpr int LoadingLimitMilliseconds = 5000;

    PictureOutput display_;
    std::unique_ptr<QMediaPlayer> player_;
    QTimer loading_;
    QString fileName_;
    bool notify_ = true;
    bool open_ = false;
    bool started_ = false;
    bool failed_ = false;
    // The Play whose end is to be reported; a new command changes the generation, which drops
    // reports already posted for an older one.
    bool reportPending_ = false;
    unsigned generation_ = 0;
    // Counts the files opened, so that a failure reported for one is not taken for the next.
    unsigned opening_ = 0;
};

}  // namespace corvala
