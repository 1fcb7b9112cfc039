#pragma once

#include <QIcon>

namespace corvala {

// The player's icon: a 32 × 32 mark, so the program carries no image files of its own. It is
// drawn when the desktop first asks for it, not at start-up.
QIcon ApplicationIcon();

}  // namespace corvala
