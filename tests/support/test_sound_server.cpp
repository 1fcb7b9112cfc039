/*
 * Runs a private pulseaudio server with only a null sink, reachable through a socket in its own
 * temporary folder, and points this process at it by setting PULSE_SERVER. streams() asks pactl
 * for the sink inputs on the server that pactl reaches, and the destructor stops the server.
 */
#include "test_sound_server.h"

#include "stop_process.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace corvala::testing {

TestSoundServer::~TestSoundServer()
{
    StopProcess(server_);
}

QString TestSoundServer::start()
{
    if (!folder_.isValid())
        return QStringLiteral("no temporary folder: ") + folder_.errorString();
    const QString socket = folder_.filePath(QStringLiteral("native"));
    // The server keeps its state and settings in the folder, away from the user's own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
        environment.insert(QString::fromLatin1(variable), folder_.path());
    server_.setProcessEnvironment(environment);
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.setStandardOutputFile(QProcess::nullDevice());
    // -n skips the default configuration, so only the two modules loaded here exist: a sink that
    // discards sound and an anonymous socket at the chosen path. The exit idle time of -1 keeps
    // the server from exiting when idle.
    server_.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("--daemonize=no"), QStringLiteral("--system=no"), QStringLiteral("-n"),
                   QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                   QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-level=error"),
                   QStringLiteral("-L"), QStringLiteral("module-null-sink"), QStringLiteral("-L"),
                   QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
    if (!server_.waitForStarted(10000))
        return QStringLiteral("pulseaudio cannot be started: ") + server_.errorString();
    // A started process is not yet listening, so this waits up to 10 s, in 20 ms steps, for the
    // socket file, and gives up early if the server died.
    const QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(socket)) {
        if (deadline.hasExpired() || server_.state() == QProcess::NotRunning)
            return QStringLiteral("pulseaudio did not open its socket");
        QThread::msleep(20);
    }
    qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
    return {};
}

int TestSoundServer::streams() const
{
    QProcess control;
    control.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    if (!control.waitForFinished(10000) || control.exitStatus() != QProcess::NormalExit || control.exitCode() != 0)
        return -1;
    // pactl prints one line per sink input, so the line count is the number of streams playing; -1
    // means pactl failed.
    return static_cast<int>(control.readAllStandardOutput().count('\n'));
}

}  // namespace corvala::testing
