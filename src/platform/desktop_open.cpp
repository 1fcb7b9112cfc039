/*
 * Opens a file: an executable regular file starts detached in its own folder, anything else goes
 * to the desktop handler, and each failure is logged.
 */
#include "desktop_open.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace corvala {

DesktopOpening OpenWithDesktop(const QString& file)
{
    const QFileInfo info(file);
    // isFile keeps folders, which carry the execute bit, from being started as programs.
    if (info.isFile() && info.isExecutable()) {
        const QString program = info.absoluteFilePath();
        if (QProcess::startDetached(program, {}, info.absolutePath()))
            return DesktopOpening::Started;
        qWarning("The program %s could not be started.", qUtf8Printable(program));
        return DesktopOpening::Refused;
    }
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())))
        return DesktopOpening::HandedOn;
    qWarning("The desktop has no program to open %s with.", qUtf8Printable(file));
    return DesktopOpening::Refused;
}

}  // namespace corvala
