// Start-up of the player against the smallest Qt Widgets program, whole process against whole
// process: `corvala --exit-when-idle` on a demo installation and `empty_window` (one empty
// 640 × 480 window) run alternately, pair by pair, so that a machine whose speed drifts moves
// both alike. Prints each program's wall time, processor time (user and system, as the kernel
// counted it for the finished child) and peak memory, and the medians of the pairs' ratios of
// wall time and of processor time: on a shared machine the processor time is the steadier of
// the two, as waiting for a busy processor does not count in it.
//
//   startup_benchmark [--pairs N] [INSTALLATION]
//
// Without INSTALLATION a demo installation is written into a temporary folder first. Both
// programs start in the installation folder with the same environment; without a display they
// run on Qt's offscreen platform.
#include "process_run.h"
#include "scratch_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvala {
namespace {

namespace fs = std::filesystem;

constexpr double RatioLimit = 1.5;

using benchmarks::Median;
using benchmarks::ProcessRun;
using benchmarks::RunProcess;
using benchmarks::ScratchFolder;

// Median, least and greatest of one figure over every counted run.
struct Spread {
    double median, min, max;
};

Spread spreadOf(const std::vector<double>& values)
{
    const auto [min, max] = std::minmax_element(values.begin(), values.end());
    return {Median(values), *min, *max};
}

// The figures of one program over every counted run.
struct Summary {
    Spread wallMs, cpuMs;
    double medianPeakMiB, maxPeakMiB;
};

Summary summarize(const std::vector<ProcessRun>& runs)
{
    std::vector<double> wall, cpu, peaks;
    for (const ProcessRun& run : runs) {
        wall.push_back(run.milliseconds);
        cpu.push_back(run.cpuSeconds * 1000);
        peaks.push_back(static_cast<double>(run.peakKiB) / 1024);
    }
    return {spreadOf(wall), spreadOf(cpu), Median(peaks), *std::max_element(peaks.begin(), peaks.end())};
}

void printSummary(const char* name, const Summary& summary)
{
    const auto row = [name](const char* figure, const Spread& spread) {
        std::printf("%-14s %-5s %8.1f ms %8.1f ms %8.1f ms\n", name, figure, spread.median, spread.min, spread.max);
    };
    row("wall", summary.wallMs);
    row("cpu", summary.cpuMs);
    std::printf("%-14s %-5s %8.1f MiB (highest %.1f MiB)\n", name, "peak", summary.medianPeakMiB, summary.maxPeakMiB);
}

void printRatio(const char* figure, double ratio)
{
    std::printf("%-38s %.2f  (limit %.2f: %s)\n", figure, ratio, RatioLimit, ratio <= RatioLimit ? "within" : "EXCEEDED");
}

struct Options {
    int pairs = 20;
    std::optional<fs::path> installation;
};

std::optional<Options> parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--pairs" && i + 1 < argc) {
            options.pairs = std::atoi(argv[++i]);
            if (options.pairs < 1)
                return std::nullopt;
        } else if (!argument.empty() && argument[0] != '-' && !options.installation) {
            options.installation = fs::absolute(argument);
        } else {
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace
}  // namespace corvala

int main(int argc, char** argv)
{
    using namespace corvala;
    const auto options = parseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: %s [--pairs N] [INSTALLATION]\n", argv[0]);
        return 2;
    }
    const ScratchFolder scratch("corvala-startup");
    if (!scratch.ok()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }

    fs::path installation;
    if (options->installation) {
        installation = *options->installation;
    } else {
        installation = scratch.path() / "demo";
        const auto written = RunProcess({CORVALA_TOOL, "demo", installation.string()});
        if (!written || written->exitStatus != 0) {
            std::fprintf(stderr, "corvala-tool could not write the demo installation\n");
            return 1;
        }
    }
    if (!fs::exists(installation / "install.ini")) {
        std::fprintf(stderr, "%s is no installation (it has no install.ini)\n", installation.c_str());
        return 1;
    }

    // Both programs start alike: in the installation folder, with its registry file and a
    // runtime folder of their own, so that a player already running elsewhere does not turn
    // this one away as a second copy.
    const fs::path runtime = scratch.path() / "runtime";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("CORVALA_REGISTRY", (installation / "registry.ini").c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (chdir(installation.c_str()) != 0) {
        std::fprintf(stderr, "cannot enter %s: %s\n", installation.c_str(), std::strerror(errno));
        return 1;
    }

    const std::vector<std::string> player{CORVALA_PLAYER, "--exit-when-idle"};
    const std::vector<std::string> yardstick{CORVALA_EMPTY_WINDOW};
    std::vector<ProcessRun> playerRuns, yardstickRuns;
    std::vector<double> wallRatios, cpuRatios;
    // The first pair warms the file cache and is not counted.
    for (int pair = 0; pair <= options->pairs; ++pair) {
        const auto playerRun = RunProcess(player);
        const auto yardstickRun = RunProcess(yardstick);
        if (!playerRun || !yardstickRun)
            return 1;
        if (playerRun->exitStatus != 0 || yardstickRun->exitStatus != 0) {
            std::fprintf(stderr, "a run failed: the player ended with %d, the empty window with %d\n",
                         playerRun->exitStatus, yardstickRun->exitStatus);
            return 1;
        }
        if (pair == 0)
            continue;
        playerRuns.push_back(*playerRun);
        yardstickRuns.push_back(*yardstickRun);
        wallRatios.push_back(playerRun->milliseconds / yardstickRun->milliseconds);
        cpuRatios.push_back(playerRun->cpuSeconds / yardstickRun->cpuSeconds);
    }

    const Summary playerSummary = summarize(playerRuns);
    const Summary yardstickSummary = summarize(yardstickRuns);
    std::printf("%d pairs: corvala --exit-when-idle in %s against an empty 640 x 480 window\n", options->pairs,
                installation.c_str());
    std::printf("%-20s %11s %11s %11s\n", "", "median", "min", "max");
    printSummary("player", playerSummary);
    printSummary("empty window", yardstickSummary);
    printRatio("wall time ratio (median of the pairs):", Median(wallRatios));
    printRatio("cpu time ratio (median of the pairs):", Median(cpuRatios));
    printRatio("peak memory ratio (medians):", playerSummary.medianPeakMiB / yardstickSummary.medianPeakMiB);
    return 0;
}
