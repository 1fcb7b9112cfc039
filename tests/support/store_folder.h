#pragma once

#include "store/engine_context.h"
#include "temp_folder.h"

#include <string>
#include <vector>

namespace corvala::testing {

// A data folder and the engine context as start-up sets it up, recording the messages shown.
struct StoreFolder {
    TempFolder folder;
    EngineContext context;
    std::vector<std::string> messages;

    StoreFolder()
    {
        context.code.errOff(true);
        context.code.errOff(false);
        context.code.errOpen(false);
        context.code.safety(false);
        context.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
    }
    // The folder as the table classes take it: ending in a separator.
    std::string dir() const { return folder.path().string() + "/"; }
};

}  // namespace corvala::testing
