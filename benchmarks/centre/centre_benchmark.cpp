// The reports and exports of a training centre, whole process against whole process: for each
// centre, `corvala-tool report student-log --pdf` (wall time, CPU time and peak memory); for the
// last one, `corvala-tool results export` as CSV and as xAPI statements, run alternately, with
// the median of the pairs' xAPI-to-CSV time ratio. With --peer, another build of the tool (the
// one before a change, say) runs each command too, alternating with this one pair by pair, so
// that a machine whose speed drifts moves both alike.
//
//   centre_benchmark [--runs N] [--tool TOOL] [--peer TOOL] CENTRE...
//
// --tool names the build measured (the one built beside this program by default). A centre is an installation written by make_centre. The first run of every command warms the
// file cache and is not counted.
#include "process_run.h"
#include "scratch_folder.h"
#include "seats/option_number.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvala {
namespace {

namespace fs = std::filesystem;

using benchmarks::Median;
using benchmarks::ProcessRun;
using benchmarks::RunProcess;

using Command = std::vector<std::string>;

// The counted runs of one command.
class Runs {
public:
    void add(const ProcessRun& run)
    {
        seconds_.push_back(run.milliseconds / 1000);
        cpuSeconds_.push_back(run.cpuSeconds);
        peakMiB_.push_back(static_cast<double>(run.peakKiB) / 1024);
    }

    double medianSeconds() const { return Median(seconds_); }

    void print(const std::string& label) const
    {
        std::printf("  %-34s %8.2f s %8.2f s %8.2f s %8.2f s %9.1f MiB %9.1f MiB\n", label.c_str(), Median(seconds_),
                    *std::min_element(seconds_.begin(), seconds_.end()),
                    *std::max_element(seconds_.begin(), seconds_.end()), Median(cpuSeconds_), Median(peakMiB_),
                    *std::max_element(peakMiB_.begin(), peakMiB_.end()));
    }

private:
    std::vector<double> seconds_;
    std::vector<double> cpuSeconds_;
    std::vector<double> peakMiB_;
};

void PrintHeading()
{
    std::printf("  %-34s %10s %10s %10s %10s %13s %13s\n", "", "median", "min", "max", "median CPU", "median peak",
                "highest peak");
}

// Two commands run alternately: their runs, and the median of the ratios of each pair's times
// (the second's over the first's).
struct PairedRuns {
    Runs first;
    Runs second;
    double medianRatio = 0;
};

std::optional<ProcessRun> RunOk(const Command& command)
{
    const auto run = RunProcess(command);
    if (!run)
        return std::nullopt;
    if (run->exitStatus != 0) {
        std::string line;
        for (const std::string& argument : command)
            line += argument + ' ';
        std::fprintf(stderr, "failed (exit %d): %s\n", run->exitStatus, line.c_str());
        return std::nullopt;
    }
    return run;
}

std::optional<PairedRuns> RunPaired(const Command& first, const Command& second, int runs)
{
    PairedRuns paired;
    std::vector<double> ratios;
    for (int pair = 0; pair <= runs; ++pair) {
        const auto firstRun = RunOk(first);
        const auto secondRun = firstRun ? RunOk(second) : std::nullopt;
        if (!secondRun)
            return std::nullopt;
        if (pair == 0)
            continue;
        paired.first.add(*firstRun);
        paired.second.add(*secondRun);
        ratios.push_back(secondRun->milliseconds / firstRun->milliseconds);
    }
    paired.medianRatio = Median(ratios);
    return paired;
}

std::optional<Runs> RunAlone(const Command& command, int runs)
{
    Runs counted;
    for (int run = 0; run <= runs; ++run) {
        const auto measured = RunOk(command);
        if (!measured)
            return std::nullopt;
        if (run > 0)
            counted.add(*measured);
    }
    return counted;
}

// A command of a tool: the tool's path, then the arguments.
Command WithTool(const std::string& tool, Command arguments)
{
    arguments.insert(arguments.begin(), tool);
    return arguments;
}

struct Options {
    int runs = 3;
    std::string tool = CORVALA_TOOL;
    std::optional<std::string> peer;
    std::vector<fs::path> centres;
};

std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--runs" && i + 1 < argc) {
            const auto runs = seats::OptionNumber<int>(argv[++i]);
            if (!runs || *runs < 1)
                return std::nullopt;
            options.runs = *runs;
        } else if (argument == "--tool" && i + 1 < argc) {
            options.tool = fs::absolute(argv[++i]).string();
        } else if (argument == "--peer" && i + 1 < argc) {
            options.peer = fs::absolute(argv[++i]).string();
        } else if (!argument.empty() && argument[0] != '-') {
            options.centres.push_back(fs::absolute(argument));
        } else {
            return std::nullopt;
        }
    }
    if (options.centres.empty())
        return std::nullopt;
    return options;
}

// Runs the command with this tool, and alternately with the peer when there is one; prints the
// figures of each and the ratio of this tool's time to the peer's.
bool Measure(const Options& options, const std::string& what, const Command& arguments)
{
    if (!options.peer) {
        const auto runs = RunAlone(WithTool(options.tool, arguments), options.runs);
        if (runs)
            runs->print(what);
        return runs.has_value();
    }
    const auto paired = RunPaired(WithTool(*options.peer, arguments), WithTool(options.tool, arguments), options.runs);
    if (!paired)
        return false;
    paired->first.print(what + ", peer");
    paired->second.print(what);
    std::printf("  %-34s %8.2f (median of the pairs)\n", "time against the peer", paired->medianRatio);
    return true;
}

// The results export as CSV and as xAPI, alternately, with this tool.
bool MeasureExports(const Options& options, const fs::path& centre)
{
    const Command csv = WithTool(options.tool, {"results", "export", centre.string(), "--format", "csv"});
    const Command xapi = WithTool(options.tool, {"results", "export", centre.string(), "--format", "xapi"});
    const auto paired = RunPaired(csv, xapi, options.runs);
    if (!paired)
        return false;
    paired->first.print("results export CSV");
    paired->second.print("results export xAPI");
    std::printf("  %-34s %8.2f (median of the pairs; goal 1.5)\n", "xAPI time against CSV", paired->medianRatio);
    return true;
}

}  // namespace
}  // namespace corvala

int main(int argc, char** argv)
{
    using namespace corvala;
    const auto options = ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: %s [--runs N] [--tool TOOL] [--peer TOOL] CENTRE...\n", argv[0]);
        return 2;
    }
    const benchmarks::ScratchFolder scratch("corvala-centre");
    if (!scratch.ok()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    const fs::path runtime = scratch.path() / "runtime";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string pdf = (scratch.path() / "student-log.pdf").string();

    std::printf("%d counted runs of each command%s\n", options->runs,
                options->peer ? ", alternating with the peer" : "");
    for (const fs::path& centre : options->centres) {
        std::printf("\n%s\n", centre.c_str());
        PrintHeading();
        if (!Measure(*options, "student log PDF", {"report", "student-log", centre.string(), "--pdf", pdf}))
            return 1;
    }
    const fs::path& largest = options->centres.back();
    std::printf("\n%s\n", largest.c_str());
    PrintHeading();
    for (const char* format : {"csv", "xapi"})
        if (!Measure(*options, std::string("results export ") + format,
                     {"results", "export", largest.string(), "--format", format}))
            return 1;
    if (!MeasureExports(*options, largest))
        return 1;
    return 0;
}
