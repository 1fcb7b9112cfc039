/*
 * Self-pipe delivery of SIGTERM and SIGINT. install makes a non-blocking pipe, claims the single
 * global pipe slot, and installs one handler for both signals, saving the previous handlers. A
 * socket notifier on the read end calls drain, which emits received once per byte read. The
 * destructor restores the handlers, releases the slot and closes both ends, in that order.
 */
#include "termination_signals.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace corvala {

namespace {

// The pipe the handler writes to; -1 while no instance holds the signals.
std::atomic<int> SignalPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch lock-free atomics");

void forwardSignal(int number)
{
    // write may change errno, and the interrupted code may be about to read it, so it is saved and
    // restored.
    const int savedErrno = errno;
    // The signal number is written as a single byte; SIGTERM (15) and SIGINT (2) both fit.
    const auto byte = static_cast<unsigned char>(number);
    // A full pipe already holds a request to end: losing this one changes nothing.
    [[maybe_unused]] const ssize_t written = ::write(SignalPipe.load(), &byte, 1);
    errno = savedErrno;
}

void closeIfOpen(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    // Resetting to -1 makes a second call a no-op, so a descriptor is never closed twice.
    fd = -1;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    install();
}

void TerminationSignals::install()
{
    std::array<int, 2> ends{};
    // O_NONBLOCK lets the handler's write fail rather than block on a full pipe, and ends drain's
    // read loop on an empty pipe. O_CLOEXEC keeps the ends out of child programs.
    if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    int none = -1;
    // Only an instance that finds the slot at -1 claims it. Any later instance keeps its own pipe
    // ends, which its destructor closes, but stays inactive.
    if (!SignalPipe.compare_exchange_strong(none, writeEnd_))
        return;
    ownsPipeSlot_ = true;

    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART restarts system calls the signal interrupts, so they do not fail with EINTR.
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, &previousTerm_) != 0)
        return;
    if (::sigaction(SIGINT, &action, &previousInt_) != 0) {
        ::sigaction(SIGTERM, &previousTerm_, nullptr);
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(readEnd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::drain);
    active_ = true;
}

TerminationSignals::~TerminationSignals()
{
    // The handlers are restored only when both were installed, which active_ records.
    if (active_) {
        ::sigaction(SIGINT, &previousInt_, nullptr);
        ::sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    if (ownsPipeSlot_)
        SignalPipe.store(-1);
    // The notifier goes before the read end is closed, so it never watches a closed descriptor.
    notifier_.reset();
    closeIfOpen(readEnd_);
    closeIfOpen(writeEnd_);
}

void TerminationSignals::drain()
{
    std::array<unsigned char, 16> numbers{};
    ssize_t count = 0;
    // Reads up to 16 bytes at a time until read returns 0 or -1 (an empty non-blocking pipe). Each
    // byte is one emission, so two signals pending give two received calls.
    while ((count = ::read(readEnd_, numbers.data(), numbers.size())) > 0)
        for (ssize_t i = 0; i < count; ++i)
            emit received(numbers[static_cast<std::size_t>(i)]);
}

}  // namespace corvala
