// The movie pages' own player: the media module (GStreamer's playbin, pictures handed over
// without ever waiting for the window).
#include "clip_window.h"
#include "platform/media_module.h"

namespace corvala {
namespace {

class CorvalaCandidate final : public Candidate {
public:
    CorvalaCandidate(VideoPanel& panel, Finish finish) : player_(MakeMediaPlayer(panel))
    {
        player_->OnFailure = [this](const QString&, const QString& reason) { reason_ = reason; };
        player_->OnNotify = [this, finish] { finish(reason_.isEmpty() ? 0 : 1, reason_); };
    }
    void play(const QString& file) override
    {
        player_->setFileName(file);
        player_->setNotify(false);
        player_->Open();
        player_->Play();
    }

private:
    std::unique_ptr<MediaPlayer> player_;
    QString reason_;
};

}  // namespace
}  // namespace corvala

int main(int argc, char** argv)
{
    return corvala::RunClipPlayer(argc, argv, [](corvala::VideoPanel& panel, corvala::Finish finish) {
        return std::make_unique<corvala::CorvalaCandidate>(panel, std::move(finish));
    });
}
