#pragma once

namespace corvala::fuzz {

// Starts the one offscreen Qt GUI application that pictures and fonts need, once per process;
// later calls do nothing.
void StartGuiApplication();

}  // namespace corvala::fuzz
