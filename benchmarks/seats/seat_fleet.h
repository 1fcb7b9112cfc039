#pragma once

#include "child_process.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace corvala::seats {

// The seat processes of one run, each a seat_load working until the run's deadline. A seat that
// is killed is started again as its next life for the time that is left, so the load stays.
class SeatFleet {
public:
    using Clock = std::chrono::steady_clock;

    // storeArguments: "--server CONNINFO" or "--tables FOLDER". The seats write into folder.
    SeatFleet(std::filesystem::path program, std::vector<std::string> storeArguments, std::filesystem::path folder,
              Clock::time_point deadline);

    // Starts the seats; false when one cannot be started.
    bool start(int seats);
    // Kills one running seat, chosen at random, with SIGKILL and starts it again; false when
    // none runs or it cannot be started again.
    bool killOneAndRestart(std::mt19937& random);
    // Waits for every seat to end once the deadline has passed; those that run on beyond the
    // grace are killed and count as failed.
    void finish(std::chrono::seconds grace);

    int kills() const { return kills_; }
    // Seats that ended other than by their time being up or by a kill, one line each.
    const std::vector<std::string>& failures() const { return failures_; }

private:
    struct Seat {
        int number = 0;
        int life = 0;
        std::optional<ChildProcess> process;
    };
    bool launch(Seat& seat);
    // Notes the seats that ended by themselves.
    void collectEnded();

    std::filesystem::path program_;
    std::vector<std::string> storeArguments_;
    std::filesystem::path folder_;
    Clock::time_point deadline_;
    std::vector<Seat> seats_;
    int kills_ = 0;
    std::vector<std::string> failures_;
};

}  // namespace corvala::seats
