#pragma once

namespace corvala::fuzz {

// Stops the run with the message when a property that must hold for every input does not:
// the fuzzer reports the input as a crash.
void Require(bool condition, const char* what);

}  // namespace corvala::fuzz
