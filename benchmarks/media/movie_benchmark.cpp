// One movie played whole, process against process: the player's movie player (the media
// module, in `corvala_clip_player`), the candidates it was chosen from
// (`qt_multimedia_clip_player`, `mpv_clip_player`) and GStreamer's own gst-play-1.0 as the
// yardstick, run in
// turn, round after round, on the same file, display and sound output, so that a machine whose
// speed drifts moves them all alike. Prints for each how many runs played to their end, the
// CPU seconds spent per second of movie, the peak resident memory, the time from the start of
// playing to the first picture, and the ratios to gst-play-1.0.
//
//   movie_benchmark [--rounds N] [--busy N] [--showings N] [FILE SECONDS]
//
// Without FILE, a 6-second movie like the demo's motion clips (640 × 336 MJPEG pictures at 12
// per second, 16-bit PCM sound) is written with ffmpeg first. Each process shows the movie
// --showings times in a row (3 unless told), as a run of the player shows clip after clip, so
// that starting a process weighs no more than it does there. --busy N keeps N processes spinning
// on the cores while the movies play. Needs a display (DISPLAY; xvfb-run gives one);
// the sound goes wherever the environment sends it (PULSE_SERVER).
#include "process_run.h"
#include "scratch_folder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvala {
namespace {

namespace fs = std::filesystem;
using benchmarks::Median;
using benchmarks::ProcessRun;
using benchmarks::RunProcess;
using benchmarks::ScratchFolder;

constexpr const char* Yardstick = "gst-play-1.0";

struct Options {
    int rounds = 5;
    int busy = 0;
    int showings = 3;
    std::optional<fs::path> file;
    double seconds = 6;
};

std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options options;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--rounds" && i + 1 < argc)
            options.rounds = std::atoi(argv[++i]);
        else if (argument == "--busy" && i + 1 < argc)
            options.busy = std::atoi(argv[++i]);
        else if (argument == "--showings" && i + 1 < argc)
            options.showings = std::atoi(argv[++i]);
        else if (!argument.empty() && argument[0] != '-')
            rest.push_back(argument);
        else
            return std::nullopt;
    }
    if (options.rounds < 1 || options.busy < 0 || options.showings < 1 || (rest.size() != 0 && rest.size() != 2))
        return std::nullopt;
    if (rest.size() == 2) {
        options.file = fs::absolute(rest[0]);
        options.seconds = std::atof(rest[1].c_str());
        if (options.seconds <= 0)
            return std::nullopt;
    }
    return options;
}

// Processes that keep the cores busy while they live.
class BusyCores {
public:
    explicit BusyCores(int count)
    {
        for (int i = 0; i < count; ++i) {
            const auto spinning = benchmarks::StartProcess({"/bin/sh", "-c", "while :; do :; done"});
            if (spinning)
                children_.push_back(*spinning);
        }
    }
    ~BusyCores()
    {
        for (const int child : children_) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::vector<int> children_;
};

struct Figures {
    int played = 0;
    int runs = 0;
    std::vector<double> cpuPerSecond, peakMiB, firstPictureMs;
};

void Record(Figures& figures, const ProcessRun& run, double seconds)
{
    ++figures.runs;
    if (run.exitStatus != 0)
        return;
    ++figures.played;
    figures.cpuPerSecond.push_back(run.cpuSeconds / seconds);
    figures.peakMiB.push_back(static_cast<double>(run.peakKiB) / 1024);
    const std::string::size_type at = run.output.find("first-picture-ms ");
    if (at != std::string::npos)
        figures.firstPictureMs.push_back(std::atof(run.output.c_str() + at + 17));
}

}  // namespace
}  // namespace corvala

int main(int argc, char** argv)
{
    using namespace corvala;
    const auto options = ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: %s [--rounds N] [--busy N] [--showings N] [FILE SECONDS]\n", argv[0]);
        return 2;
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "movie_benchmark needs an X display (try: xvfb-run -a %s)\n", argv[0]);
        return 2;
    }
    const ScratchFolder scratch("corvala-movie-benchmark");
    fs::path movie = options->file.value_or(scratch.path() / "clip.avi");
    if (!options->file) {
        const auto written = RunProcess(
            {"/usr/bin/ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=640x336:rate=12:duration=6",
             "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=22050:duration=6", "-c:v", "mjpeg", "-q:v", "7",
             "-pix_fmt", "yuvj420p", "-c:a", "pcm_s16le", "-ac", "1", movie.string()});
        if (!written || written->exitStatus != 0) {
            std::fprintf(stderr, "ffmpeg could not write the movie\n");
            return 1;
        }
    }

    const std::string showings = std::to_string(options->showings);
    std::vector<std::string> gstPlay{"/usr/bin/gst-play-1.0", "--no-interactive", "-q"};
    gstPlay.insert(gstPlay.end(), static_cast<std::size_t>(options->showings), movie.string());
    const std::vector<std::pair<std::string, std::vector<std::string>>> players{
        {"corvala", {CORVALA_CLIP_PLAYER, movie.string(), showings}},
        {Yardstick, gstPlay},
        {"qt-multimedia", {QT_MULTIMEDIA_CLIP_PLAYER, movie.string(), showings}},
        {"mpv", {MPV_CLIP_PLAYER, movie.string(), showings}},
    };
    std::map<std::string, Figures> figures;
    const BusyCores busy(options->busy);
    // The first round warms the file cache and is not counted.
    for (int round = 0; round <= options->rounds; ++round)
        for (const auto& [name, command] : players) {
            const auto run = RunProcess(command, true);
            if (!run)
                return 1;
            if (round > 0)
                Record(figures[name], *run, options->seconds * options->showings);
        }

    const Figures& yardstick = figures[Yardstick];
    const double yardstickCpu = Median(yardstick.cpuPerSecond);
    const double yardstickPeak = Median(yardstick.peakMiB);
    std::printf("%d rounds of %s (%.1f s) shown %d times in a row, %d busy processes\n", options->rounds, movie.c_str(),
                options->seconds, options->showings, options->busy);
    std::printf("%-14s %8s %14s %10s %12s %10s %10s\n", "", "played", "CPU s per s", "peak MiB", "1st picture",
                "CPU ratio", "RSS ratio");
    for (const auto& [name, command] : players) {
        const Figures& own = figures[name];
        const double cpu = Median(own.cpuPerSecond);
        const double peak = Median(own.peakMiB);
        const std::string first = own.firstPictureMs.empty() ? "-" : std::to_string(static_cast<int>(Median(own.firstPictureMs))) + " ms";
        std::printf("%-14s %4d/%-3d %14.3f %10.1f %12s %10.2f %10.2f\n", name.c_str(), own.played, own.runs, cpu, peak,
                    first.c_str(), yardstickCpu > 0 ? cpu / yardstickCpu : 0.0, yardstickPeak > 0 ? peak / yardstickPeak : 0.0);
    }
    return 0;
}
