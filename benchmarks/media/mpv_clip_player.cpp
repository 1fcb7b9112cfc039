// libmpv, its pictures rendered in software at the display window's size.
#include "clip_window.h"

#include <mpv/client.h>
#include <mpv/render.h>

namespace corvala {
namespace {

// mpv's wakeup and frame-update callbacks fire on mpv's threads. Each is posted as a queued call
// on events_, so readEvents and renderPicture run on the application's thread.
class MpvCandidate final : public Candidate {
public:
    // If mpv_create or mpv_initialize fails, the constructor returns early with render_ still
    // null, and play then reports failure.
    MpvCandidate(VideoPanel& panel, Finish finish) : panel_(panel), finish_(std::move(finish)), mpv_(mpv_create())
    {
        if (!mpv_)
            return;
        // With the libmpv output, pictures only come out through the software render context made
        // below.
        mpv_set_option_string(mpv_, "vo", "libmpv");
        mpv_set_option_string(mpv_, "terminal", "no");
        // Silent where there is no sound output, as the movie pages must be.
        mpv_set_option_string(mpv_, "ao", "pulse,alsa,null");
        if (mpv_initialize(mpv_) < 0)
            return;
        mpv_render_param parameters[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                                         {MPV_RENDER_PARAM_INVALID, nullptr}};
        // A failed render context leaves render_ null, and play treats that as the player not
        // starting.
        if (mpv_render_context_create(&render_, mpv_, parameters) < 0)
            render_ = nullptr;
        // Both callbacks come on mpv's threads: the work is posted to the application's.
        mpv_set_wakeup_callback(
            mpv_, [](void* self) { QMetaObject::invokeMethod(&static_cast<MpvCandidate*>(self)->events_, [self] {
                                      static_cast<MpvCandidate*>(self)->readEvents();
                                  }, Qt::QueuedConnection); },
            this);
        if (render_)
            mpv_render_context_set_update_callback(
                render_, [](void* self) { QMetaObject::invokeMethod(&static_cast<MpvCandidate*>(self)->events_, [self] {
                                             static_cast<MpvCandidate*>(self)->renderPicture();
                                         }, Qt::QueuedConnection); },
                this);
    }
    // The render context is freed before the mpv handle it was made from is destroyed.
    ~MpvCandidate() override
    {
        if (render_)
            mpv_render_context_free(render_);
        if (mpv_)
            mpv_terminate_destroy(mpv_);
    }
    void play(const QString& file) override
    {
        // The failure is reported through a queued call, so finish runs after play returns and the
        // clip window quits with status 1.
        if (!render_) {
            QMetaObject::invokeMethod(&events_, [this] { finish_(1, QStringLiteral("libmpv cannot be started")); },
                                      Qt::QueuedConnection);
            return;
        }
        // The local 8-bit bytes stay alive in path for the duration of mpv_command.
        const QByteArray path = file.toLocal8Bit();
        const char* command[] = {"loadfile", path.constData(), nullptr};
        // loadfile replaces whatever is playing, so each showing starts the file again.
        mpv_command(mpv_, command);
    }

private:
    void readEvents()
    {
        // A timeout of 0 drains the queued events without blocking until MPV_EVENT_NONE, since one
        // wakeup may stand for several events.
        while (const mpv_event* event = mpv_wait_event(mpv_, 0)) {
            if (event->event_id == MPV_EVENT_NONE)
                return;
            if (event->event_id == MPV_EVENT_END_FILE) {
                const auto* ended = static_cast<const mpv_event_end_file*>(event->data);
                // Only an end by reaching the file's end counts as played; any other end reason
                // gives status 1 with mpv's error text.
                if (ended->reason == MPV_END_FILE_REASON_EOF)
                    finish_(0, {});
                else
                    finish_(1, QString::fromUtf8(mpv_error_string(ended->error)));
            }
        }
    }
    void renderPicture()
    {
        // Update callbacks can come without a new frame; only a new frame is drawn.
        if (!(mpv_render_context_update(render_) & MPV_RENDER_UPDATE_FRAME))
            return;
        // Drawn at the panel's current size, 619 × 325 in the clip window. On a little-endian
        // machine, RGB32's bytes lie in the order that "bgr0" names.
        QImage picture(panel_.size(), QImage::Format_RGB32);
        int size[2] = {picture.width(), picture.height()};
        // Taking the stride from the QImage makes mpv write each row where the image reads it.
        std::size_t stride = static_cast<std::size_t>(picture.bytesPerLine());
        mpv_render_param parameters[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                         {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("bgr0")},
                                         {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                         {MPV_RENDER_PARAM_SW_POINTER, picture.bits()},
                                         {MPV_RENDER_PARAM_INVALID, nullptr}};
        // The picture is handed to the panel only when rendering succeeded.
        if (mpv_render_context_render(render_, parameters) >= 0)
            panel_.showPicture(std::move(picture));
    }

    VideoPanel& panel_;
    Finish finish_;
    mpv_handle* mpv_;
    mpv_render_context* render_ = nullptr;
    // Receives what mpv's threads post; goes before mpv is destroyed.
    QObject events_;
};

}  // namespace
}  // namespace corvala

int main(int argc, char** argv)
{
    return corvala::RunClipPlayer(argc, argv, [](corvala::VideoPanel& panel, corvala::Finish finish) {
        return std::make_unique<corvala::MpvCandidate>(panel, std::move(finish));
    });
}
