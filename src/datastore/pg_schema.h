#pragma once

#include <string_view>

namespace corvala {

// Makes the store's tables on the server when they are not there yet, in one transaction that
// seats starting together take in turn. Tables already made are left as they are.
std::string_view StoreSchemaScript();

}  // namespace corvala
