#pragma once

#include "screen.h"

#include <QString>

namespace corvala {

// What a screen reader calls the main window while the screen is shown ("Sign In", "Course
// List"); the movie pages are called by their course's title, which the main window carries.
QString ScreenName(TScreenKind kind, const QString& courseTitle);

}  // namespace corvala
