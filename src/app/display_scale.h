#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvala {

class XcbConnection;

// Whether the player's windows grow on a large screen: by the largest whole factor that fits
// ("auto"), or not at all beyond what the desktop asks of every program ("off").
enum class Scaling { Automatic, Off };

std::optional<Scaling> ScalingNamed(std::string_view name);

// A choice of scaling, or why the one asked for cannot be made.
struct ScalingChoice {
    Scaling scaling = Scaling::Automatic;
    std::string problem;
};

// The command line's --scaling=VALUE (the last one given) before the user's setting; automatic
// when neither says. A setting that names no choice is passed over.
ScalingChoice ChooseScaling(const std::vector<std::string_view>& arguments, const std::optional<std::string>& setting);

// Looks up an environment variable, as std::getenv does.
using EnvironmentLookup = std::function<const char*(const char*)>;
// Whether the windows will appear on an X11 display whose scaling the person has not set for Qt
// themselves: only then does the player choose the factor.
bool PlayerChoosesX11Scale(const EnvironmentLookup& variable);

// Chooses the scaling of the player's windows before the application is made: on an X11 display
// with a monitor that holds the design at twice its size or more, Qt is told the largest whole
// factor for every monitor. Qt reads its variables while the application is made; afterwards
// applicationMade() takes them back, so that programs the player starts scale their own way.
class DisplayScaling {
public:
    // Asks the command line, the user's settings ($XDG_CONFIG_HOME/corvala/corvala.conf, key
    // Scaling) and the X server, each only as far as needed.
    DisplayScaling(int argc, char** argv);
    ~DisplayScaling();
    DisplayScaling(const DisplayScaling&) = delete;
    DisplayScaling& operator=(const DisplayScaling&) = delete;

    // Why the command line's choice cannot be made; empty when it can.
    const std::string& problem() const { return problem_; }
    // Qt has read its variables and connected to the display itself.
    void applicationMade();

private:
    std::string problem_;
    // Kept open until Qt has connected: an X server that has no other client (a bare server
    // for a kiosk, Xvfb) starts afresh when its last client leaves, and Qt would wait for that.
    std::unique_ptr<XcbConnection> connection_;
    bool environmentSet_ = false;
    std::optional<std::string> roundingPolicy_;
};

}  // namespace corvala
