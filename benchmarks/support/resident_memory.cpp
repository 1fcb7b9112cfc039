/*
 * Reads and resets the process's peak resident memory through Linux /proc files.
 */
#include "resident_memory.h"

#include <fstream>
#include <string>

namespace corvala::benchmarks {

double PeakResidentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void ResetPeakResident()
{
    // Writing 5 resets the peak resident figure.
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace corvala::benchmarks
