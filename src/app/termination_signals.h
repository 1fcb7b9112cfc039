#pragma once

#include <QObject>

#include <csignal>
#include <memory>

class QSocketNotifier;

namespace corvala {

// Requests from outside to end the program, SIGTERM (the system shutting down, `kill`) and
// SIGINT (Ctrl+C in a terminal), delivered as `received` on the user-interface thread, so that
// the run can end the normal way. The handler itself only writes the signal's number into a
// pipe, which is async-signal-safe; the event loop watches the pipe's other end. One instance
// at a time: the signals' earlier handling comes back when it goes.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or the handlers could not be set up, or another instance holds the
    // signals: they then keep the handling they had.
    bool active() const { return active_; }

signals:
    void received(int signalNumber);

private:
    void install();
    void drain();

    int readEnd_ = -1;
    int writeEnd_ = -1;
    bool ownsPipeSlot_ = false;
    bool active_ = false;
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace corvala
