#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvala::benchmarks {

// One finished run of a program, measured whole.
struct ProcessRun {
    double milliseconds = 0;
    double cpuSeconds = 0;  // user and system time of the process
    long peakKiB = 0;       // the largest resident set it reached
    int exitStatus = -1;    // -1 when it did not exit normally
    std::string output;     // its standard output, when asked for
};

// Runs the program (its path first, then its arguments) and waits for it; its standard error is
// thrown away, its standard output too unless `keepOutput`. Empty, with the reason on stderr,
// when it cannot be started.
std::optional<ProcessRun> RunProcess(const std::vector<std::string>& arguments, bool keepOutput = false);

// Starts the program with no input and its output thrown away, and leaves it running; its
// process id, or empty, with the reason on stderr, when it cannot be started.
std::optional<int> StartProcess(const std::vector<std::string>& arguments);

double Median(std::vector<double> values);

}  // namespace corvala::benchmarks
