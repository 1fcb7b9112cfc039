#pragma once

#include <QIcon>

namespace corvala {

// The player's icon: a 32 × 32 mark drawn at start-up, so the program carries no image files
// of its own.
QIcon ApplicationIcon();

}  // namespace corvala
