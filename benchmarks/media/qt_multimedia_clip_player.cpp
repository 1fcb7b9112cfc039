// Qt Multimedia's QMediaPlayer with a video sink, each frame turned into a picture as it
// arrives: how the movie pages played before.
#include "clip_window.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace corvala {
namespace {

// Frames arrive through the video sink's signal and are converted on the application's thread. The
// panel is captured by reference, so the candidate must be destroyed before the panel.
class QtMultimediaCandidate final : public Candidate {
public:
    QtMultimediaCandidate(VideoPanel& panel, Finish finish)
    {
        player_.setAudioOutput(&audio_);
        player_.setVideoSink(&sink_);
        // Invalid frames are skipped. The connection's context is sink_, so it ends with the sink.
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [&panel](const QVideoFrame& frame) {
            if (frame.isValid())
                panel.showPicture(frame.toImage());
        });
        // Only EndOfMedia reports success; every other status change is ignored.
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_, [finish](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia)
                finish(0, {});
        });
        // Any player error ends the run with status 1 and Qt's error text.
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                         [finish](QMediaPlayer::Error, const QString& reason) { finish(1, reason); });
    }
    void play(const QString& file) override
    {
        player_.setSource(QUrl::fromLocalFile(file));
        player_.play();
    }

private:
    QMediaPlayer player_;
    QAudioOutput audio_;
    QVideoSink sink_;
};

}  // namespace
}  // namespace corvala

int main(int argc, char** argv)
{
    return corvala::RunClipPlayer(argc, argv, [](corvala::VideoPanel& panel, corvala::Finish finish) {
        return std::make_unique<corvala::QtMultimediaCandidate>(panel, std::move(finish));
    });
}
