/*
 * Starts a program with posix_spawn, with its input from /dev/null and both of its output streams
 * appended to a log file, and keeps the child's process id until the child is reaped. poll and
 * wait reap it through waitpid and keep its status through settle; once that status is set, it is
 * returned without asking the system again. A move hands the id over and leaves -1 behind, so only
 * one object kills and reaps a given child. Destruction and move-assignment kill a child that
 * still runs.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

extern char** environ;

namespace corvala::seats {

std::optional<ChildProcess> ChildProcess::Start(const std::vector<std::string>& arguments,
                                                const std::filesystem::path& log)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // posix_spawn needs argv to end with a null pointer; the other entries point into the strings
    // of arguments.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // The dup2 is listed after the open, so stderr becomes a copy of the log already opened as
    // stdout.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t id = 0;
    // posix_spawn does not search PATH, so argv[0] must be a path; it returns an error number
    // instead of setting errno, hence strerror(spawned).
    const int spawned = posix_spawn(&id, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(spawned));
        return std::nullopt;
    }
    return ChildProcess(id);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : id_(std::exchange(other.id_, -1)), exitStatus_(other.exitStatus_)
{
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept
{
    if (this != &other) {
        kill();
        id_ = std::exchange(other.id_, -1);
        exitStatus_ = other.exitStatus_;
    }
    return *this;
}

ChildProcess::~ChildProcess()
{
    kill();
}

void ChildProcess::settle(int waitStatus)
{
    // A child ended by a signal has no exit code, so it gets -1.
    exitStatus_ = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

std::optional<int> ChildProcess::poll()
{
    // A set status means the child was reaped already, and waitpid on its id would fail.
    if (id_ < 0 || exitStatus_)
        return exitStatus_;
    int waitStatus = 0;
    if (::waitpid(id_, &waitStatus, WNOHANG) == id_)
        settle(waitStatus);
    return exitStatus_;
}

int ChildProcess::wait()
{
    if (id_ < 0 || exitStatus_)
        return exitStatus_.value_or(-1);
    int waitStatus = 0;
    pid_t waited = 0;
    // The loop retries only when a signal interrupted the wait.
    while ((waited = ::waitpid(id_, &waitStatus, 0)) < 0 && errno == EINTR) {
    }
    if (waited == id_)
        settle(waitStatus);
    else
        exitStatus_ = -1;
    return *exitStatus_;
}

void ChildProcess::kill()
{
    // poll reaps a child that has already ended, and then there is nothing to kill.
    if (id_ < 0 || poll())
        return;
    ::kill(id_, SIGKILL);
    // Waiting reaps the killed child, so it does not stay a zombie.
    wait();
}

int RunToEnd(const std::vector<std::string>& arguments, const std::filesystem::path& log)
{
    auto process = ChildProcess::Start(arguments, log);
    return process ? process->wait() : -1;
}

}  // namespace corvala::seats
