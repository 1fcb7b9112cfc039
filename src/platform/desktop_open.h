#pragma once

#include <QString>

namespace corvala {

// How a file was handed on.
enum class DesktopOpening {
    Started,       // an executable file, started as a program of its own
    HandedOn,      // given to the desktop's handler for its type
    Refused,       // the program could not be started, or the desktop had no handler
};

// Opens a file the way a double click on it does where programs are concerned: an executable
// file is started as a detached process (directly, no shell reads its name, in its own folder),
// any other file goes to the desktop's handler for its type. A desktop opens a script in an
// editor, which is not what a course that names a program wants.
DesktopOpening OpenWithDesktop(const QString& file);

}  // namespace corvala
