// One student's seat under load: the seat script against the store an installation would use,
// for a fixed time, journalling every change (see SeatScript).
//
//   seat_load --seat N --life L --folder DIR --for-ms MS (--server CONNINFO | --tables FOLDER)
//
// Writes DIR/seat-N-L.journal as it goes and DIR/seat-N-L.latency when its time is up. A server
// that cannot be reached at the start (it may be restarting) is tried again until the time is
// up. Ends with status 0, or 1 when it could not work or not keep its journal.
#include "option_number.h"
#include "seat_journal.h"
#include "seat_script.h"

#include "datastore/data_store.h"
#include "store/engine_context.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace corvala::seats {
namespace {

namespace fs = std::filesystem;
using Clock = SeatScript::Clock;

struct Options {
    int seat = -1;
    int life = -1;
    fs::path folder;
    std::chrono::milliseconds time{-1};
    std::string server;
    fs::path tables;
};

std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const std::string_view value = argv[i + 1];
        const auto number = OptionNumber<long>(value);
        if (name == "--seat" && number)
            options.seat = static_cast<int>(*number);
        else if (name == "--life" && number)
            options.life = static_cast<int>(*number);
        else if (name == "--for-ms" && number)
            options.time = std::chrono::milliseconds(*number);
        else if (name == "--folder")
            options.folder = value;
        else if (name == "--server")
            options.server = value;
        else if (name == "--tables")
            options.tables = value;
        else
            return std::nullopt;
    }
    if (argc % 2 == 0 || options.seat < 0 || options.life < 0 || options.time.count() < 0 || options.folder.empty() ||
        options.server.empty() == options.tables.empty())
        return std::nullopt;
    return options;
}

// The store, opened as the player opens it; a server is waited for until the deadline.
std::optional<DataStore> OpenStore(EngineContext& context, const Options& options, Clock::time_point deadline)
{
    context.code.errOff(true);
    context.code.errOff(false);
    context.code.errOpen(false);
    context.code.safety(false);
    context.ShowMessage = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
    const std::string folder = options.tables.empty() ? std::string() : options.tables.string() + "/";
    const DataStoreSetting setting{options.server, folder, options.tables.empty() ? fs::path() : options.tables / "NSTInf.ini"};
    for (;;) {
        auto opened = DataStore::Open(context, setting);
        if (opened) {
            for (const xbase::Status* failure : {&opened->users().failure(), &opened->assignments().failure(),
                                                 &opened->sessions().failure()})
                if (!failure->ok()) {
                    std::fprintf(stderr, "the store cannot be used: %s\n", failure->message().c_str());
                    return std::nullopt;
                }
            return std::move(*opened);
        }
        if (Clock::now() >= deadline) {
            std::fprintf(stderr, "%s\n", opened.status().message().c_str());
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

int Run(const Options& options)
{
    const Clock::time_point deadline = Clock::now() + options.time;
    const SeatFiles files = SeatFilesIn(options.folder, options.seat, options.life);
    auto journal = Journal::Create(files.journal);
    if (!journal) {
        std::fprintf(stderr, "%s\n", journal.status().message().c_str());
        return 1;
    }
    EngineContext context;
    auto store = OpenStore(context, options, deadline);
    if (!store)
        return 1;
    const std::string prefix = "s" + std::to_string(options.seat) + "_" + std::to_string(options.life) + "_";
    SeatScript script(*store, *journal, prefix, static_cast<std::uint32_t>(options.seat * 7919 + options.life),
                      deadline);
    const xbase::Status ran = script.run();
    std::fprintf(stderr, "%d visits, %d changes refused\n", script.visits(), script.refused());
    if (!ran) {
        std::fprintf(stderr, "%s\n", ran.message().c_str());
        return 1;
    }
    if (const xbase::Status written = WriteLatencies(files.latencies, script.latencies()); !written) {
        std::fprintf(stderr, "%s\n", written.message().c_str());
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace corvala::seats

int main(int argc, char** argv)
{
    const auto options = corvala::seats::ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: %s --seat N --life L --folder DIR --for-ms MS (--server CONNINFO | --tables FOLDER)\n",
                     argv[0]);
        return 2;
    }
    return corvala::seats::Run(*options);
}
