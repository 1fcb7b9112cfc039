#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace corvala {

class VideoPanel;

// The player of the course's movies: one movie file at a time, shown in its display window and
// played whole, from its start to its end.
//
// Commands follow the media control rules the screens are written against. `Notify` applies to
// the next command only and is true again after it. Only `Play` reports anything: the end of
// the movie it started arrives through OnNotify, posted like a window message, when that Play
// was issued with `Notify` true. Stop, Close and a new Open supersede a Play that has not ended:
// its report is dropped, also when it is already on its way. Pause toggles between paused and
// playing and keeps the report of the Play it interrupts, so a movie paused and resumed still
// reports its end.
//
// A movie that cannot be played (a missing file, a file that is no movie the back end decodes)
// is reported through OnFailure with the file and the reason; the Play in force then ends at
// once, reporting its end as a finished movie would, so that whatever waits for it goes on. A
// file that has not loaded five seconds after Open counts as one that cannot be played.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    enum class TMPModes { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };

    explicit MediaPlayer(VideoPanel& display, QObject* parent = nullptr);
    ~MediaPlayer() override;

    void setFileName(const QString& fileName) { fileName_ = fileName; }
    const QString& fileName() const { return fileName_; }
    // Whether the next command reports its completion.
    void setNotify(bool notify) { notify_ = notify; }

    void Open();
    void Play();
    void Stop();
    void Close();
    void Pause();
    TMPModes Mode() const;

    // The end of a Play issued with Notify true.
    std::function<void()> OnNotify;
    // A movie that cannot be played: the file and the back end's reason.
    std::function<void(const QString& file, const QString& reason)> OnFailure;

private:
    // Takes the one-shot notify setting of the command being issued.
    bool takeNotify();
    void supersedePlay();
    void reportEnd();
    void fail(const QString& reason);
    void onStatus(int status);

    static constexpr int LoadingLimitMilliseconds = 5000;

    VideoPanel& display_;
    QTimer loading_;
    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> audio_;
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
