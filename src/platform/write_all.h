#pragma once

#include <string_view>

namespace corvala {

// Writes every byte to the open file, going on after interrupted and partial writes; false when
// the file takes no more (errno says why).
bool WriteAll(int descriptor, std::string_view bytes);

}  // namespace corvala
