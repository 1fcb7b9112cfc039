/*
 * Runs the seat processes of one run: each launch starts the program with its seat number, life,
 * folder and the milliseconds left until the shared deadline, followed by the store arguments, and
 * gives it a log file of its own for that seat and life. start launches seats 0 to n-1 in turn,
 * killOneAndRestart kills a random running seat and launches its next life, and finish waits past
 * the deadline for the rest. collectEnded, which the latter two call first, turns a nonzero exit
 * into a failure line and drops each ended process, so a seat without one is never polled again.
 */
#include "seat_fleet.h"

#include "seat_journal.h"

#include <algorithm>
#include <thread>

namespace corvala::seats {

namespace {

// A seat started with less time than this would do no more than connect.
constexpr std::chrono::seconds ShortestLife(1);

// Labels a seat in failure lines, e.g. seat 3 in its second start gives "seat 3 (life 1)".
std::string Named(int number, int life)
{
    return "seat " + std::to_string(number) + " (life " + std::to_string(life) + ")";
}

}  // namespace

SeatFleet::SeatFleet(std::filesystem::path program, std::vector<std::string> storeArguments,
                     std::filesystem::path folder, Clock::time_point deadline)
    : program_(std::move(program)), storeArguments_(std::move(storeArguments)), folder_(std::move(folder)),
      deadline_(deadline)
{
}

bool SeatFleet::launch(Seat& seat)
{
    // Negative once the deadline has passed; it is sent as 0 so a late launch still gets a valid
    // --for-ms.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
    std::vector<std::string> arguments{program_.string(),
                                       "--seat",
                                       std::to_string(seat.number),
                                       "--life",
                                       std::to_string(seat.life),
                                       "--folder",
                                       folder_.string(),
                                       "--for-ms",
                                       std::to_string(std::max<long long>(left.count(), 0))};
    arguments.insert(arguments.end(), storeArguments_.begin(), storeArguments_.end());
    seat.process = ChildProcess::Start(arguments, SeatFilesIn(folder_, seat.number, seat.life).log);
    return seat.process.has_value();
}

bool SeatFleet::start(int seats)
{
    for (int number = 0; number < seats; ++number) {
        seats_.push_back(Seat{number, 0, std::nullopt});
        if (!launch(seats_.back()))
            return false;
    }
    return true;
}

void SeatFleet::collectEnded()
{
    for (Seat& seat : seats_) {
        if (!seat.process)
            continue;
        const auto ended = seat.process->poll();
        if (!ended)
            continue;
        // Zero means the seat's time ran out as planned and is not noted.
        if (*ended != 0)
            failures_.push_back(Named(seat.number, seat.life) + " ended with status " + std::to_string(*ended) + ", see " +
                                SeatFilesIn(folder_, seat.number, seat.life).log.string());
        seat.process.reset();
    }
}

bool SeatFleet::killOneAndRestart(std::mt19937& random)
{
    collectEnded();
    std::vector<Seat*> running;
    for (Seat& seat : seats_)
        if (seat.process)
            running.push_back(&seat);
    if (running.empty())
        return false;
    Seat& victim = *running[std::uniform_int_distribution<std::size_t>(0, running.size() - 1)(random)];
    victim.process->kill();
    victim.process.reset();
    ++kills_;
    // Too little time for a new life: the seat keeps no process, so finish does not wait for it,
    // but the kill still counts.
    if (deadline_ - Clock::now() < ShortestLife)
        return true;
    ++victim.life;
    return launch(victim);
}

void SeatFleet::finish(std::chrono::seconds grace)
{
    // The grace counts from the deadline, or from now if finish is called after it.
    const Clock::time_point giveUp = std::max(deadline_, Clock::now()) + grace;
    for (;;) {
        collectEnded();
        const bool anyRunning = std::any_of(seats_.begin(), seats_.end(), [](const Seat& seat) { return seat.process.has_value(); });
        if (!anyRunning)
            return;
        if (Clock::now() >= giveUp)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (Seat& seat : seats_)
        if (seat.process) {
            seat.process->kill();
            seat.process.reset();
            failures_.push_back(Named(seat.number, seat.life) + " was still running after its time and was killed");
        }
}

}  // namespace corvala::seats
