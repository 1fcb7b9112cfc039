#pragma once

#include "media_player.h"
#include "movie_pipeline.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace corvala {

// The media player on GStreamer: each movie a pipeline of its own (MoviePipeline), its pictures
// shown in the display window, its sound on the desktop's sound output or, where there is
// none, silent. The movie module.
//
// Everything it is told and everything it reports happens on the application's thread. What
// the pipeline reports reaches this object as posted events that die with it; what a movie left
// undelivered is dropped when it is let go (a new Open, Close, a failure), and reports posted
// by this player carry the serial number of the movie they are about, so nothing that happened
// to an earlier movie reaches the current one.
class GstMediaPlayer final : public QObject, public MediaPlayer {
public:
    explicit GstMediaPlayer(PictureOutput display);
    ~GstMediaPlayer() override;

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
    enum class State { Closed, Opened, Playing, Paused, Stopped };

    // Takes the one-shot notify setting of the command being issued.
    bool takeNotify();
    void supersedePlay();
    void reportEnd();
    // The open movie cannot be played: it is let go, the failure reported as an event of its
    // own and, after it, the end of the Play in force.
    void fail(const QString& reason);
    // Lets go of the movie loaded in the pipeline, if any.
    void unload();
    void readMessages();
    // What one message of the pipeline means for the player.
    void handle(GstMessage* message);
    void showPicture(QImage picture);
    // The size the pictures are to be made at; empty for their own.
    QSize shownAt() const;

    // How long a movie may take to load before it counts as one that cannot be played.
    static constexpr int LoadingLimitMilliseconds = 10000;

    PictureOutput display_;
    // Made with the first movie, kept for the next.
    std::unique_ptr<MoviePipeline> pipeline_;
    // A movie is loaded in the pipeline.
    bool loaded_ = false;
    QTimer loading_;
    QString fileName_;
    State state_ = State::Closed;
    bool notify_ = true;
    bool failed_ = false;
    // The movie played to its end: the next Play starts it again from the beginning.
    bool ended_ = false;
    bool pictureShown_ = false;
    // The Play whose end is to be reported; a new command changes the generation, which drops
    // reports already posted for an older one.
    bool reportPending_ = false;
    unsigned generation_ = 0;
    // Counts the movies opened, so that a failure reported of one is not taken for the next.
    unsigned serial_ = 0;
    // Tells a report that was showing a failure whether the player outlived it.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace corvala
