/*
 * Reports the primary screen's mode through Qt and never switches modes: modes offers only the
 * current one, and change succeeds only when the requested mode is already in force. A restart is
 * asked of systemctl.
 */
#include "display.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <cmath>

namespace corvala {

DisplayMode DesktopDisplaySettings::current() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the mode is all zeros.
    if (!screen)
        return {};
    const QSize size = screen->size();
    // refreshRate is a qreal, rounded to the nearest whole hertz, so 59.94 becomes 60.
    return {size.width(), size.height(), screen->depth(),
            static_cast<int>(std::lround(screen->refreshRate()))};
}

std::vector<DisplayMode> DesktopDisplaySettings::modes() const
{
    return {current()};
}

ModeChangeOutcome DesktopDisplaySettings::change(const DisplayMode& mode, bool withRefreshRate)
{
    const DisplayMode now = current();
    const bool alreadyInForce = mode.width == now.width && mode.height == now.height &&
                                mode.bitsPerPixel == now.bitsPerPixel &&
                                (!withRefreshRate || mode.refreshRate == now.refreshRate);
    return alreadyInForce ? ModeChangeOutcome::Changed : ModeChangeOutcome::Failed;
}

std::optional<std::string> SystemdPower::requestRestart()
{
    if (QProcess::execute(QStringLiteral("systemctl"), {QStringLiteral("reboot")}) != 0)
        return std::string("systemctl reboot");
    return std::nullopt;
}

}  // namespace corvala
