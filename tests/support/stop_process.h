#pragma once

#include <QProcess>

namespace corvala::testing {

// Ends a server the test started: asks it to stop, and kills it when it does not within 5 s.
inline void StopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

}  // namespace corvala::testing
