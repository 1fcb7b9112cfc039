/*
 * Writes a demo installation into a folder by running the separate tool with its demo command,
 * while a window-modal progress dialog with Cancel waits on a local event loop. write returns an
 * empty string on success. Otherwise it returns a message that says why: the tool was not found or
 * could not start, writing was cancelled, the tool stopped, or it exited with a non-zero status.
 * In that last case the message is the tool's own error output when it gave some.
 */
#include "demo_tool_writer.h"

#include "platform/loadable_module.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QProgressDialog>

namespace corvala {

namespace {

const QString ToolName = QStringLiteral("corvala-tool");

// What the tool said about its failure, without its name in front.
QString ToolComplaint(QProcess& tool)
{
    QString said = QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
    const QString prefix = QStringLiteral("corvala-tool demo: ");
    // For example, "corvala-tool demo: X" becomes "X".
    if (said.startsWith(prefix))
        said.remove(0, prefix.size());
    return said;
}

}  // namespace

QString ToolDemoWriter::write(const std::filesystem::path& folder)
{
    const QString tool = FindPart(QCoreApplication::applicationDirPath(), ToolName, QStringLiteral(CORVALA_TOOL_PROGRAM));
    if (tool.isEmpty())
        return QCoreApplication::translate("FirstStart", "%1 was found neither beside the player nor at %2")
            .arg(ToolName, QStringLiteral(CORVALA_TOOL_PROGRAM));

    const QString target = QString::fromStdString(folder.string());
    // A range of 0 to 0 makes the bar a busy indicator. With auto-close and auto-reset off, the
    // dialog stays until it is hidden below.
    QProgressDialog progress(
        QCoreApplication::translate("FirstStart", "Writing the demo installation to %1…\nThis takes a minute or less.")
            .arg(target),
        QCoreApplication::translate("FirstStart", "Cancel"), 0, 0, owner_);
    progress.setWindowTitle(QStringLiteral("Orvendale Training"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);

    QProcess writer;
    // The tool draws the demo's pictures without a screen.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    writer.setProcessEnvironment(environment);
    // Standard output is discarded; only the error output is read, for the failure message.
    writer.setStandardOutputFile(QProcess::nullDevice());

    QEventLoop waiting;
    bool cancelled = false;
    QObject::connect(&writer, &QProcess::finished, &waiting, &QEventLoop::quit);
    QObject::connect(&writer, &QProcess::errorOccurred, &waiting, [&waiting](QProcess::ProcessError error) {
        // Only a failure to start ends the wait here; other errors, such as a crash, are followed
        // by finished.
        if (error == QProcess::FailedToStart)
            waiting.quit();
    });
    QObject::connect(&progress, &QProgressDialog::canceled, &writer, [&writer, &cancelled] {
        cancelled = true;
        writer.kill();
    });
    writer.start(tool, {QStringLiteral("demo"), target});
    progress.show();
    // When the start failed at once, finished never comes, so the loop is skipped.
    if (writer.error() != QProcess::FailedToStart)
        waiting.exec();
    progress.hide();

    if (writer.error() == QProcess::FailedToStart)
        return QCoreApplication::translate("FirstStart", "%1 could not be started (%2)").arg(tool, writer.errorString());
    // Cancellation is checked before the exit status because kill ends the tool abnormally, and
    // the message should report the cancel rather than the kill.
    if (cancelled)
        return QCoreApplication::translate("FirstStart", "writing was cancelled; the folder may hold part of it");
    if (writer.exitStatus() != QProcess::NormalExit)
        return QCoreApplication::translate("FirstStart", "%1 stopped unexpectedly").arg(tool);
    if (writer.exitCode() != 0) {
        const QString complaint = ToolComplaint(writer);
        return complaint.isEmpty()
                   ? QCoreApplication::translate("FirstStart", "%1 ended with status %2").arg(tool).arg(writer.exitCode())
                   : complaint;
    }
    return {};
}

}  // namespace corvala
