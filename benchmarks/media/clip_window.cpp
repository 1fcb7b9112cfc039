/*
 * Runs one candidate player in a 640 × 480 window and times the first picture it paints. A clock
 * starts just before the first play, and the FirstPicture filter reads it on the first paint in
 * which the panel holds a picture. The candidate's finish callback counts the showings: it queues
 * the next play on the event loop, or it quits, and its status becomes the exit code. The
 * candidate is destroyed while the panel it draws into still exists.
 */
#include "clip_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <clocale>
#include <cstdio>

namespace corvala {

namespace {

// Tells when the display window first paints a picture of the movie.
class FirstPicture : public QObject {
public:
    // Keeps references to the panel and the clock, so both must outlive the filter; in
    // RunClipPlayer both are declared before it.
    FirstPicture(VideoPanel& panel, const QElapsedTimer& clock) : panel_(panel), clock_(clock)
    {
        panel_.installEventFilter(this);
    }
    qint64 milliseconds() const { return milliseconds_; }

protected:
    // Only the first paint with a picture counts, because milliseconds_ stops being negative after
    // it. Returning false lets the panel still paint.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && milliseconds_ < 0 && panel_.showsPicture())
            milliseconds_ = clock_.elapsed();
        return false;
    }

private:
    VideoPanel& panel_;
    const QElapsedTimer& clock_;
    qint64 milliseconds_ = -1;
};

}  // namespace

int RunClipPlayer(int argc, char** argv, const MakeCandidate& make)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The showing count comes from the third argument, else 1. toInt gives 0 for a non-number,
    // which the check below rejects.
    const int showings = arguments.size() == 3 ? arguments.at(2).toInt() : 1;
    if (arguments.size() < 2 || arguments.size() > 3 || showings < 1) {
        std::fprintf(stderr, "usage: %s FILE [SHOWINGS]\n", argv[0]);
        return 2;
    }
    // Libraries of the candidates read numbers the C way.
    std::setlocale(LC_NUMERIC, "C");
    QWidget window;
    window.setFixedSize(640, 480);
    auto* panel = new VideoPanel(&window);
    panel->setGeometry(11, 12, 619, 325);
    window.show();

    QElapsedTimer clock;
    FirstPicture firstPicture(*panel, clock);
    // Stays 1 when the loop ends without any finish report.
    int status = 1;
    int shown = 0;
    std::unique_ptr<Candidate> candidate;
    // With 3 showings, the first and second ends set shown to 1 and 2 and queue a replay, and the
    // third quits. The replay is queued, so play runs from the event loop after this callback has
    // returned. candidate is only read once make has returned.
    candidate = make(*panel, [&](int ended, const QString& reason) {
        status = ended;
        if (!reason.isEmpty())
            std::fprintf(stderr, "cannot be played: %s\n", qPrintable(reason));
        if (ended == 0 && ++shown < showings)
            QMetaObject::invokeMethod(&application, [&] { candidate->play(arguments.at(1)); }, Qt::QueuedConnection);
        else
            application.quit();
    });
    // Later showings don't restart the clock.
    clock.start();
    candidate->play(arguments.at(1));
    application.exec();
    // Ends the player while the window and panel are still alive; they go at the end of the
    // function.
    candidate.reset();
    std::printf("first-picture-ms %lld\n", static_cast<long long>(firstPicture.milliseconds()));
    return status;
}

}  // namespace corvala
