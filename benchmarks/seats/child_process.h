#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvala::seats {

// A program started with no input and its output into a log file; killed and waited for when
// the object goes while it still runs.
class ChildProcess {
public:
    // Starts the program (its path first, then its arguments); nothing, with the reason on
    // stderr, when it cannot be started.
    static std::optional<ChildProcess> Start(const std::vector<std::string>& arguments,
                                             const std::filesystem::path& log);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Its exit status once it has ended (-1 when a signal ended it); nothing while it runs.
    std::optional<int> poll();
    // Waits for it to end; its exit status.
    int wait();
    // Ends it at once (SIGKILL), whatever it is doing, and waits for it.
    void kill();

private:
    explicit ChildProcess(pid_t id) : id_(id) {}
    void settle(int waitStatus);

    pid_t id_ = -1;
    std::optional<int> exitStatus_;
};

// Runs the program to its end; its exit status, or -1 when it could not be run or a signal ended it.
int RunToEnd(const std::vector<std::string>& arguments, const std::filesystem::path& log);

}  // namespace corvala::seats
