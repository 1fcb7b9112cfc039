#pragma once

namespace corvala::benchmarks {

// The peak of the process's resident memory since it started or was last reset, from the kernel.
double PeakResidentMiB();
// Sets that peak to what is resident now.
void ResetPeakResident();

}  // namespace corvala::benchmarks
