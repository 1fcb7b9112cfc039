#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvala {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0;

    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

enum class ModeChangeOutcome { Changed, RestartNeeded, Failed };

// The desktop's display modes: the one in force, the ones offered, and a permanent change.
class DisplaySettings {
public:
    virtual ~DisplaySettings() = default;
    virtual DisplayMode current() const = 0;
    // In the order the system enumerates them.
    virtual std::vector<DisplayMode> modes() const = 0;
    // Changes to the mode and keeps it as the new setting; the refresh rate is part of the
    // request only when asked.
    virtual ModeChangeOutcome change(const DisplayMode& mode, bool withRefreshRate) = 0;
};

// The display of the running desktop as Qt sees it. A Linux desktop offers one mode, the one
// in force, at the depth of its visual; it is never changed from here.
class DesktopDisplaySettings final : public DisplaySettings {
public:
    DisplayMode current() const override;
    std::vector<DisplayMode> modes() const override;
    ModeChangeOutcome change(const DisplayMode& mode, bool withRefreshRate) override;
};

// Restarting the computer.
class SystemPower {
public:
    virtual ~SystemPower() = default;
    // Requests a restart that closes running programs; on failure, the name of the step that
    // failed.
    virtual std::optional<std::string> requestRestart() = 0;
};

// Asks systemd to reboot the machine.
class SystemdPower final : public SystemPower {
public:
    std::optional<std::string> requestRestart() override;
};

}  // namespace corvala
