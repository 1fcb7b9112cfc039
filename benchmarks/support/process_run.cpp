/*
 * Runs a program as a child process and measures it. Spawn starts the program at the path given
 * first, with no PATH search. The child's input and standard error go to /dev/null, and its output
 * goes to a given descriptor or to /dev/null. StartProcess leaves that child running. RunProcess
 * can catch the output through a pipe and read it to end of file, then waits with wait4 for wall
 * time, CPU time, peak resident set and exit status. Median sums up repeated measurements.
 */
#include "process_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

// Passed to posix_spawn so the child gets this process's environment.
extern char** environ;

namespace corvala::benchmarks {

namespace {

// For example, 2 s and 500000 µs gives 2.5.
double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

}  // namespace

namespace {

// Starts the program with no input, its standard error thrown away and its standard output to
// `output` (-1: thrown away too).
std::optional<pid_t> Spawn(const std::vector<std::string>& arguments, int output)
{
    // These pointers point into the strings of `arguments`, which outlive the spawn call; the
    // trailing null ends the list as exec requires.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // posix_spawn returns its error number instead of setting errno, hence strerror(spawned).
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(spawned));
        return std::nullopt;
    }
    return child;
}

std::string ReadAll(int from)
{
    std::string read;
    std::array<char, 4096> chunk{};
    // Reads until end of file; an interrupted read is retried, and any other error ends with what
    // was gathered.
    for (ssize_t got; (got = ::read(from, chunk.data(), chunk.size())) != 0;) {
        if (got > 0)
            read.append(chunk.data(), static_cast<std::size_t>(got));
        else if (errno != EINTR)
            break;
    }
    return read;
}

}  // namespace

std::optional<int> StartProcess(const std::vector<std::string>& arguments)
{
    return Spawn(arguments, -1);
}

std::optional<ProcessRun> RunProcess(const std::vector<std::string>& arguments, bool keepOutput)
{
    std::array<int, 2> pipe{-1, -1};
    // O_CLOEXEC keeps the pipe ends out of the child past exec; only its dup2 copy on standard
    // output survives.
    if (keepOutput && ::pipe2(pipe.data(), O_CLOEXEC) != 0) {
        std::fprintf(stderr, "cannot make a pipe: %s\n", std::strerror(errno));
        return std::nullopt;
    }
    // The clock starts before the spawn, so start-up counts in the time.
    const auto start = std::chrono::steady_clock::now();
    const auto child = Spawn(arguments, pipe[1]);
    ProcessRun run;
    // The write end is closed before reading, even when the spawn failed, so end of file arrives
    // once the child exits.
    if (keepOutput) {
        ::close(pipe[1]);
        if (child)
            run.output = ReadAll(pipe[0]);
        ::close(pipe[0]);
    }
    if (!child)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(*child, &status, 0, &usage) != *child) {
        std::fprintf(stderr, "cannot wait for %s: %s\n", arguments.front().c_str(), std::strerror(errno));
        return std::nullopt;
    }
    const auto end = std::chrono::steady_clock::now();
    run.milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    // On Linux this is in kilobytes.
    run.peakKiB = usage.ru_maxrss;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

double Median(std::vector<double> values)
{
    // For example, {3, 1, 2, 4} sorts to 1 2 3 4 and gives (2 + 3) / 2 = 2.5.
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace corvala::benchmarks
