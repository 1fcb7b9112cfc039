#pragma once

#include "xbase/status.h"

#include <chrono>
#include <filesystem>
#include <vector>

namespace corvala::seats {

// How long the calls a seat times took.
struct SeatLatencies {
    // Authenticate.
    std::vector<std::chrono::microseconds> signIn;
    // EndTest, each store of a test's answers.
    std::vector<std::chrono::microseconds> answer;
    // Journalling an acknowledgement (written and forced to disk): what the seat's own
    // bookkeeping adds to every change.
    std::vector<std::chrono::microseconds> journal;

    void append(const SeatLatencies& other);
};

// One line per call: "signin 1234", "answer 567" or "journal 89", in microseconds.
xbase::Status WriteLatencies(const std::filesystem::path& path, const SeatLatencies& latencies);
xbase::Result<SeatLatencies> ReadLatencies(const std::filesystem::path& path);

// The value below which the fraction of the values lies (nearest rank); zero for none.
std::chrono::microseconds Percentile(std::vector<std::chrono::microseconds> values, double fraction);

}  // namespace corvala::seats
