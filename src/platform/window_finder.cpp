/*
 * Chooses how other programs' windows are found. When DISPLAY is non-empty and can be reached, an
 * X11 finder takes ownership of the connection; otherwise a finder is used that finds nothing and
 * logs why, once.
 */
#include "window_finder.h"

#include "x11_window_finder.h"

#include <QtGlobal>

namespace corvala {

namespace {

// The finder of a session whose windows cannot be listed: it finds nothing, and says so in the
// log the first time it is asked.
class UnlistedWindows final : public WindowFinder {
public:
    explicit UnlistedWindows(QString reason) : reason_(std::move(reason)) {}

    bool canListWindows() const override { return false; }
    bool showWindowOfClass(const QString& windowClass) override
    {
        // said_ limits the warning to the first call, however many window classes are asked for
        // later.
        if (!said_)
            qWarning("Windows of other programs cannot be listed (%s): the window of class \"%s\" is not looked "
                     "for, and no running program is brought up this run.",
                     qUtf8Printable(reason_), qUtf8Printable(windowClass));
        said_ = true;
        return false;
    }

private:
    QString reason_;
    bool said_ = false;
};

}  // namespace

std::unique_ptr<WindowFinder> MakeWindowFinder()
{
    return MakeWindowFinder(qEnvironmentVariable("DISPLAY"));
}

std::unique_ptr<WindowFinder> MakeWindowFinder(const QString& display)
{
    // With no DISPLAY, WAYLAND_DISPLAY is consulted only to word the reason that gets logged.
    if (display.isEmpty())
        return std::make_unique<UnlistedWindows>(qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                                     ? QStringLiteral("no X display")
                                                     : QStringLiteral("a Wayland session, no X display"));
    auto connection = std::make_unique<XcbConnection>(display.toStdString());
    // A connection that cannot be used is dropped here, and only the display's name goes into the
    // reason.
    if (!connection->usable())
        return std::make_unique<UnlistedWindows>(QStringLiteral("the X display %1 cannot be reached").arg(display));
    return std::make_unique<X11WindowFinder>(std::move(connection));
}

}  // namespace corvala
