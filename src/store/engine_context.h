#pragma once

#include "xbase/xbase.h"

#include <functional>
#include <string>

namespace corvala {

// The data store's context for one run: the table engine's context and the message box
// through which the table classes report a table they found damaged.
struct EngineContext {
    xbase::Code4 code;
    std::function<void(const std::string&)> ShowMessage;
};

}  // namespace corvala
