#pragma once

#include <QLibrary>
#include <QString>

namespace corvala {

// A part of the player built as a module of its own and loaded the first time it is needed,
// so that the libraries it uses are not loaded at start-up: from next to the program, as
// installed, or from where the build wrote it.
class LoadableModule {
public:
    // `fileName` is the module's file name; `builtAt` the path the build gave it.
    LoadableModule(QString fileName, QString builtAt);

    // The entry `symbol` of the module, loading it first; null, and the problem, when it cannot
    // be had.
    QFunctionPointer resolve(const char* symbol, QString& problem);

private:
    QString fileName_;
    QString builtAt_;
    QLibrary library_;
};

}  // namespace corvala
