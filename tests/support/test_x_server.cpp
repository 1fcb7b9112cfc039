/*
 * Runs Xvfb as a child process for tests and reads back the display it chose; the destructor ends
 * it through StopProcess.
 */
#include "test_x_server.h"

#include "stop_process.h"

#include <QStandardPaths>

namespace corvala::testing {

TestXServer::~TestXServer()
{
    StopProcess(server_);
}

bool TestXServer::available()
{
    // True when Xvfb is found on the executable search path.
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

QString TestXServer::start()
{
    // The server takes a free display number and writes it to its output once it accepts clients.
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // "-displayfd 1" has the server write its display number to standard output, which is the
    // channel read here, since errors are forwarded.
    const QStringList arguments{QStringLiteral("-displayfd"), QStringLiteral("1"),      QStringLiteral("-nolisten"),
                                QStringLiteral("tcp"),        QStringLiteral("-screen"), QStringLiteral("0"),
                                QStringLiteral("640x480x24")};
    server_.start(QStringLiteral("Xvfb"), arguments);
    if (!server_.waitForStarted(10000))
        return QStringLiteral("Xvfb cannot be started: ") + server_.errorString();
    // Waits until a whole line has arrived, up to 10 seconds per wait, so a partial number is
    // never read.
    while (!server_.canReadLine())
        if (!server_.waitForReadyRead(10000))
            return QStringLiteral("Xvfb did not name its display");
    // The number from the server, such as "12", becomes ":12".
    display_ = QStringLiteral(":") + QString::fromLatin1(server_.readLine()).trimmed();
    return {};
}

}  // namespace corvala::testing
