/*
 * Checks that the termination receiver turns SIGTERM and SIGINT into its received signal on the Qt
 * event loop, in the order raised, that a second instance stays inactive while one is active, and
 * that destroying it restores the handling installed before it.
 */
#include "app/termination_signals.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace corvala {
namespace {

// A null new action makes sigaction only report the current disposition.
struct sigaction currentHandling(int number)
{
    struct sigaction now {};
    ::sigaction(number, nullptr, &now);
    return now;
}

TEST(TerminationSignals, ArriveOnTheEventLoopAndTheEarlierHandlingComesBack)
{
    // Ignoring both signals first gives a known earlier handling, unlike the default, to look for
    // afterwards; the originals are restored at the end.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction originalTerm {}, originalInt {};
    ::sigaction(SIGTERM, &ignore, &originalTerm);
    ::sigaction(SIGINT, &ignore, &originalInt);
    {
        TerminationSignals termination;
        ASSERT_TRUE(termination.active());
        // The signals have one receiver at a time.
        const TerminationSignals second;
        EXPECT_FALSE(second.active());

        std::vector<int> received;
        QObject::connect(&termination, &TerminationSignals::received, [&](int number) { received.push_back(number); });
        ::raise(SIGTERM);
        ::raise(SIGINT);
        EXPECT_TRUE(received.empty());  // nothing happens inside the handler
        QElapsedTimer waited;
        waited.start();
        // Waits in 50 ms steps until both signals arrive or five seconds pass, so a lost signal
        // fails the check below instead of hanging.
        while (received.size() < 2 && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT}));
    }
    // The receiver left scope above, so SIG_IGN must be back.
    EXPECT_EQ(currentHandling(SIGTERM).sa_handler, SIG_IGN);
    EXPECT_EQ(currentHandling(SIGINT).sa_handler, SIG_IGN);
    ::sigaction(SIGTERM, &originalTerm, nullptr);
    ::sigaction(SIGINT, &originalInt, nullptr);
}

}  // namespace
}  // namespace corvala
