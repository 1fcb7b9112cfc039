#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace corvala::testing {

// A sound server of the test's own: PulseAudio with one output that plays into nothing (a null
// sink), reached through a socket in a temporary folder. Once it runs, the process's sound
// clients use it (PULSE_SERVER), so tests play real sounds on any machine, with or without sound
// hardware, and never on a developer's speakers. Stopped when destroyed.
class TestSoundServer {
public:
    TestSoundServer() = default;
    ~TestSoundServer();
    TestSoundServer(const TestSoundServer&) = delete;
    TestSoundServer& operator=(const TestSoundServer&) = delete;

    // Starts the server and points the process at it; an empty string then, else the problem.
    QString start();

    // How many streams play into the server now, as its control program lists them; -1 when it
    // cannot be asked.
    int streams() const;

private:
    QTemporaryDir folder_;
    QProcess server_;
};

}  // namespace corvala::testing
