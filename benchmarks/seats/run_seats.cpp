// Many seats on one database server, whole process against whole process: N seat_load processes
// work for T seconds on a server of the run's own (or a given one); some may be killed with
// SIGKILL at random moments and started again, and the server may be restarted once half-way.
// Then every journalled change is looked for on the server: each acknowledged row is there, once,
// and each row holds what was last acknowledged (or a value sent after it). Prints the
// acknowledged changes per second, the 50th and 99th percentiles of a sign-in and of storing an
// answer, and the changes lost or stored twice; with --tables, the same for one seat on the
// tables of a data folder beside it.
//
//   run_seats [--seats N] [--seconds T] [--kills K] [--restart-server] [--tables]
//             [--conninfo CONNINFO] [--keep DIR]
//   run_seats --suite [--seconds T] [--kills K] [--conninfo CONNINFO] [--keep DIR]
//
// --suite runs one seat on the tables, then 1, 10 and 50 seats on the server, 50 seats with K
// kills (10 unless given) and 50 seats with one restart of the server. --conninfo takes a server
// that is running already (a database of the run's own is made on it and dropped after); its
// server cannot be restarted. --keep leaves the seats' journals, latencies and logs in DIR, which
// must hold no earlier run.
// Ends with status 1 when a change was lost or stored twice, a read did not give what was
// stored, or a seat failed.
#include "option_number.h"
#include "scratch_folder.h"
#include "scratch_server.h"
#include "seat_fleet.h"
#include "seat_journal.h"
#include "seat_latencies.h"
#include "store_audit.h"

#include "datastore/pg_database.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace corvala::seats {
namespace {

namespace fs = std::filesystem;
using Clock = SeatFleet::Clock;

struct Scenario {
    std::string name;
    bool tables = false;
    int seats = 1;
    int kills = 0;
    bool restartServer = false;
};

struct Options {
    int seats = 1;
    std::chrono::seconds time{20};
    std::optional<int> kills;
    bool restartServer = false;
    bool tables = false;
    bool suite = false;
    std::string conninfo;
    fs::path keep;
};

// What one scenario gave.
struct Figures {
    std::string name;
    double seconds = 0;
    SeatLatencies latencies;
    AuditReport audit;
    bool audited = false;  // against the server; the tables' run has its journals alone
    int kills = 0;
    // How long the server took to restart, when it was.
    std::optional<double> restartSeconds;
    std::vector<std::string> failures;

    bool clean() const { return audit.clean() && failures.empty(); }
};

std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--restart-server") {
            options.restartServer = true;
            continue;
        }
        if (name == "--tables") {
            options.tables = true;
            continue;
        }
        if (name == "--suite") {
            options.suite = true;
            continue;
        }
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string_view value = argv[++i];
        const int number = OptionNumber<int>(value).value_or(-1);
        std::error_code noFolder;
        if (name == "--seats" && number > 0)
            options.seats = number;
        else if (name == "--seconds" && number > 0)
            options.time = std::chrono::seconds(number);
        else if (name == "--kills" && number >= 0)
            options.kills = number;
        else if (name == "--conninfo")
            options.conninfo = value;
        else if (name == "--keep")
            options.keep = fs::absolute(value, noFolder);
        else
            return std::nullopt;
        if (noFolder)
            return std::nullopt;
    }
    return options;
}

// "1 seat", "50 seats".
std::string Counted(int count, const std::string& thing)
{
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

std::vector<Scenario> ScenariosOf(const Options& options)
{
    if (options.suite) {
        const int kills = options.kills.value_or(10);
        return {{"tables, 1 seat", true, 1, 0, false},
                {"server, 1 seat", false, 1, 0, false},
                {"server, 10 seats", false, 10, 0, false},
                {"server, 50 seats", false, 50, 0, false},
                {"server, 50 seats, " + Counted(kills, "kill"), false, 50, kills, false},
                {"server, 50 seats, restart", false, 50, 0, true}};
    }
    std::vector<Scenario> scenarios;
    if (options.tables)
        scenarios.push_back({"tables, 1 seat", true, 1, 0, false});
    std::string name = "server, " + Counted(options.seats, "seat");
    if (options.kills.value_or(0) > 0)
        name += ", " + Counted(*options.kills, "kill");
    if (options.restartServer)
        name += ", restart";
    scenarios.push_back({name, false, options.seats, options.kills.value_or(0), options.restartServer});
    return scenarios;
}

// The latencies of every seat that lived to its end.
SeatLatencies GatherLatencies(const fs::path& folder, std::vector<std::string>& failures)
{
    SeatLatencies all;
    const auto files = FilesEndingIn(folder, ".latency");
    if (!files) {
        failures.push_back(files.status().message());
        return all;
    }
    for (const fs::path& file : *files) {
        const auto read = ReadLatencies(file);
        if (read)
            all.append(*read);
        else
            failures.push_back(read.status().message());
    }
    return all;
}

// Where the runs happen: a folder for the seats' files and, unless given one, a server.
class Bench {
public:
    Bench(fs::path folder, std::optional<ScratchServer> server, std::string conninfo)
        : folder_(std::move(folder)), server_(std::move(server)), conninfo_(std::move(conninfo))
    {
    }

    // Runs the scenario's seats for the time, then audits them.
    Figures run(const Scenario& scenario, std::chrono::seconds time, int number);

private:
    // The store of one scenario: the tables of a data folder of its own, or a database of its
    // own on the server.
    struct RunStore {
        std::optional<RunDatabase> database;
        std::vector<std::string> arguments;  // of seat_load
    };
    std::optional<RunStore> storeFor(const Scenario& scenario, const fs::path& folder, int number,
                                     std::vector<std::string>& failures) const;
    // Starts the seats, kills them and restarts the server as the scenario says, and waits for
    // the seats to end.
    void drive(const Scenario& scenario, std::chrono::seconds time, SeatFleet& fleet, Clock::time_point start,
               Figures& figures);
    static xbase::Result<AuditReport> audit(const RunStore& store, const fs::path& folder);

    // A seat killed, or the server restarted, at a moment of the run (from its start).
    struct Event {
        Clock::duration at;
        bool restartsServer = false;
    };
    // The scenario's kills at random moments and its restart half-way, in the order they come.
    static std::vector<Event> eventsOf(const Scenario& scenario, std::chrono::seconds time, std::mt19937& random);

    fs::path folder_;
    std::optional<ScratchServer> server_;
    std::string conninfo_;
};

std::vector<Bench::Event> Bench::eventsOf(const Scenario& scenario, std::chrono::seconds time, std::mt19937& random)
{
    std::vector<Event> events;
    if (scenario.restartServer)
        events.push_back({std::chrono::duration_cast<Clock::duration>(time) / 2, true});
    // Never in the first or last tenth: a seat then would be killed before it did anything, or
    // started again with no time left.
    std::uniform_real_distribution<double> fraction(0.1, 0.9);
    for (int kill = 0; kill < scenario.kills; ++kill)
        events.push_back({std::chrono::duration_cast<Clock::duration>(time * fraction(random)), false});
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
    return events;
}

std::optional<Bench::RunStore> Bench::storeFor(const Scenario& scenario, const fs::path& folder, int number,
                                               std::vector<std::string>& failures) const
{
    std::error_code unmade;
    if (!fs::create_directory(folder, unmade)) {
        failures.push_back("cannot make the new folder " + folder.string() + " for the seats' files");
        return std::nullopt;
    }
    if (scenario.tables) {
        if (!fs::create_directory(folder / "tables", unmade)) {
            failures.push_back("cannot make the data folder " + (folder / "tables").string());
            return std::nullopt;
        }
        return RunStore{std::nullopt, {"--tables", (folder / "tables").string()}};
    }
    auto made =
        RunDatabase::Create(conninfo_, "corvala_seats_" + std::to_string(::getpid()) + "_" + std::to_string(number));
    if (!made) {
        failures.push_back(made.status().message());
        return std::nullopt;
    }
    std::vector<std::string> arguments{"--server", made->connection()};
    return RunStore{std::move(*made), std::move(arguments)};
}

void Bench::drive(const Scenario& scenario, std::chrono::seconds time, SeatFleet& fleet, Clock::time_point start,
                  Figures& figures)
{
    std::mt19937 random(std::random_device{}());
    if (!fleet.start(scenario.seats))
        figures.failures.push_back("the seats could not be started");
    for (const Event& event : eventsOf(scenario, time, random)) {
        std::this_thread::sleep_until(start + event.at);
        if (event.restartsServer) {
            const Clock::time_point restarting = Clock::now();
            if (xbase::Status restarted = server_->restart(); !restarted)
                figures.failures.push_back(restarted.message());
            figures.restartSeconds = std::chrono::duration<double>(Clock::now() - restarting).count();
        } else if (!fleet.killOneAndRestart(random)) {
            figures.failures.push_back("no seat to kill, or the killed one could not be started again");
        }
    }
    fleet.finish(std::chrono::seconds(30));
    figures.kills = fleet.kills();
    figures.failures.insert(figures.failures.end(), fleet.failures().begin(), fleet.failures().end());
}

xbase::Result<AuditReport> Bench::audit(const RunStore& store, const fs::path& folder)
{
    if (!store.database)
        return CheckJournals(folder);
    // The store's tables exist already: the notices that say so would only clutter the figures.
    auto server = PgDatabase::Connect(store.database->connection() + " options='-c client_min_messages=warning'");
    if (!server)
        return server.status();
    return AuditRun(**server, folder);
}

Figures Bench::run(const Scenario& scenario, std::chrono::seconds time, int number)
{
    Figures figures;
    figures.name = scenario.name;
    const fs::path folder = folder_ / ("run-" + std::to_string(number));
    const auto store = storeFor(scenario, folder, number, figures.failures);
    if (!store)
        return figures;

    const Clock::time_point start = Clock::now();
    SeatFleet fleet(SEAT_LOAD_PROGRAM, store->arguments, folder, start + time);
    drive(scenario, time, fleet, start, figures);
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.latencies = GatherLatencies(folder, figures.failures);
    auto audited = audit(*store, folder);
    if (audited) {
        figures.audit = std::move(*audited);
        figures.audited = store->database.has_value();
    } else {
        figures.failures.push_back("the audit failed: " + audited.status().message());
    }
    return figures;
}

double Millis(std::chrono::microseconds taken)
{
    return static_cast<double>(taken.count()) / 1000.0;
}

void PrintTable(const std::vector<Figures>& all)
{
    std::printf("%-34s %9s %20s %20s %8s %9s %8s %8s %6s %6s %6s %6s %7s\n", "run", "changes/s",
                "sign-in p50/p99 ms", "answer p50/p99 ms", "max ms", "fsync p50", "acked", "unacked", "lost", "dup",
                "wrong", "kills", "failed");
    for (const Figures& figures : all) {
        const auto& latencies = figures.latencies;
        const double perSecond =
            figures.seconds > 0 ? static_cast<double>(figures.audit.acknowledged) / figures.seconds : 0;
        const auto slowest = std::max(Percentile(latencies.signIn, 1.0), Percentile(latencies.answer, 1.0));
        char lost[16] = "-", duplicated[16] = "-";
        if (figures.audited) {
            std::snprintf(lost, sizeof lost, "%ld", figures.audit.lost);
            std::snprintf(duplicated, sizeof duplicated, "%ld", figures.audit.duplicated);
        }
        std::printf("%-34s %9.0f %9.2f / %8.2f %9.2f / %8.2f %8.1f %9.2f %8ld %8ld %6s %6s %6ld %6d %7zu\n",
                    figures.name.c_str(), perSecond, Millis(Percentile(latencies.signIn, 0.5)),
                    Millis(Percentile(latencies.signIn, 0.99)), Millis(Percentile(latencies.answer, 0.5)),
                    Millis(Percentile(latencies.answer, 0.99)), Millis(slowest),
                    Millis(Percentile(latencies.journal, 0.5)), figures.audit.acknowledged,
                    figures.audit.unacknowledged, lost, duplicated, figures.audit.wrongReads, figures.kills,
                    figures.failures.size());
    }
    for (const Figures& figures : all) {
        if (figures.restartSeconds)
            std::printf("%s: the server restarted in %.2f s\n", figures.name.c_str(), *figures.restartSeconds);
        for (const std::string& finding : figures.audit.findings)
            std::printf("%s: %s\n", figures.name.c_str(), finding.c_str());
        for (const std::string& failure : figures.failures)
            std::printf("%s: %s\n", figures.name.c_str(), failure.c_str());
    }
}

int Run(const Options& options)
{
    const std::vector<Scenario> scenarios = ScenariosOf(options);
    const bool restarts = std::any_of(scenarios.begin(), scenarios.end(), [](const Scenario& s) { return s.restartServer; });
    if (restarts && !options.conninfo.empty()) {
        std::fprintf(stderr, "a server given by --conninfo is not the run's own to restart\n");
        return 2;
    }
    const benchmarks::ScratchFolder scratch("corvala-seats");
    if (!scratch.ok()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    const fs::path folder = options.keep.empty() ? scratch.path() : options.keep;
    std::error_code unmade;
    fs::create_directories(folder, unmade);
    if (unmade) {
        std::fprintf(stderr, "cannot make %s: %s\n", folder.c_str(), unmade.message().c_str());
        return 1;
    }
    std::optional<ScratchServer> server;
    std::string conninfo = options.conninfo;
    const bool needsServer = std::any_of(scenarios.begin(), scenarios.end(), [](const Scenario& s) { return !s.tables; });
    if (needsServer && conninfo.empty()) {
        auto started = ScratchServer::Start(POSTGRES_SCRATCH_SCRIPT, scratch.path() / "server", folder / "server.log");
        if (!started) {
            std::fprintf(stderr, "%s\n", started.status().message().c_str());
            return 1;
        }
        server.emplace(std::move(*started));
        conninfo = server->connection();
    }
    Bench bench(folder, std::move(server), conninfo);
    std::vector<Figures> all;
    for (std::size_t i = 0; i < scenarios.size(); ++i) {
        std::fprintf(stderr, "%s for %lld s...\n", scenarios[i].name.c_str(),
                     static_cast<long long>(options.time.count()));
        all.push_back(bench.run(scenarios[i], options.time, static_cast<int>(i)));
    }
    PrintTable(all);
    return std::all_of(all.begin(), all.end(), [](const Figures& figures) { return figures.clean(); }) ? 0 : 1;
}

}  // namespace
}  // namespace corvala::seats

int main(int argc, char** argv)
{
    const auto options = corvala::seats::ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: %s [--seats N] [--seconds T] [--kills K] [--restart-server] [--tables]\n"
                     "          [--conninfo CONNINFO] [--keep DIR]\n"
                     "       %s --suite [--seconds T] [--kills K] [--conninfo CONNINFO] [--keep DIR]\n",
                     argv[0], argv[0]);
        return 2;
    }
    return corvala::seats::Run(*options);
}
