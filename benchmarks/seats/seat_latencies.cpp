/*
 * Stores a seat's call timings as text lines, each a call name and a microsecond count, and reads
 * them back into the three lists. append merges the lists of several files, and Percentile picks a
 * nearest-rank value from them.
 */
#include "seat_latencies.h"

#include "xbase/xbase.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

namespace corvala::seats {

void SeatLatencies::append(const SeatLatencies& other)
{
    signIn.insert(signIn.end(), other.signIn.begin(), other.signIn.end());
    answer.insert(answer.end(), other.answer.begin(), other.answer.end());
    journal.insert(journal.end(), other.journal.begin(), other.journal.end());
}

xbase::Status WriteLatencies(const std::filesystem::path& path, const SeatLatencies& latencies)
{
    // Any open, write or close error leaves the stream failed, and the single check after close
    // catches it.
    std::ofstream file(path, std::ios::trunc);
    for (const auto& taken : latencies.signIn)
        file << "signin " << taken.count() << '\n';
    for (const auto& taken : latencies.answer)
        file << "answer " << taken.count() << '\n';
    for (const auto& taken : latencies.journal)
        file << "journal " << taken.count() << '\n';
    file.close();
    if (!file)
        return xbase::Status(xbase::e4write, "cannot write the latencies " + path.string());
    return {};
}

xbase::Result<SeatLatencies> ReadLatencies(const std::filesystem::path& path)
{
    std::ifstream file(path);
    if (!file)
        return xbase::Status(xbase::e4open, "cannot open the latencies " + path.string());
    SeatLatencies latencies;
    std::string call;
    long long micros = 0;
    while (file >> call >> micros) {
        if (call == "signin")
            latencies.signIn.emplace_back(micros);
        else if (call == "answer")
            latencies.answer.emplace_back(micros);
        else if (call == "journal")
            latencies.journal.emplace_back(micros);
        else
            return xbase::Status(xbase::e4data, path.string() + " times an unknown call \"" + call + "\"");
    }
    // The loop ends either at end of file or at a line it cannot read. Only the first is success,
    // and an empty file gives empty lists.
    if (!file.eof())
        return xbase::Status(xbase::e4data, path.string() + " holds a line that is no latency");
    return latencies;
}

std::chrono::microseconds Percentile(std::vector<std::chrono::microseconds> values, double fraction)
{
    if (values.empty())
        return std::chrono::microseconds(0);
    // Nearest rank: with 10 values, 0.95 gives rank ceil(9.5) = 10, the largest; 0.5 gives rank 5,
    // index 4; 0 is raised to rank 1, the smallest.
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    const std::size_t index = std::clamp<std::size_t>(rank, 1, values.size()) - 1;
    // The vector is a by-value copy, so reordering it is harmless, and a partial order is enough
    // to put the rank's value at its index.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

}  // namespace corvala::seats
