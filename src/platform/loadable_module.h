#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

namespace corvala {

// Where a part of the player that is a file of its own (a module, a helper program) is looked
// for, in order: next to the program in `programFolder`, as a build or a copied folder holds
// it; in the installation's folder for such parts, relative to the program (bin/ and
// lib/corvala/ of an installed package); then `builtAt`, where the build wrote it.
QStringList PartLocations(const QString& programFolder, const QString& fileName, const QString& builtAt);

// The first of the PartLocations that holds a file; empty when none does.
QString FindPart(const QString& programFolder, const QString& fileName, const QString& builtAt);

// A part of the player built as a module of its own and loaded the first time it is needed,
// so that the libraries it uses are not loaded at start-up; looked for at PartLocations of
// the program.
class LoadableModule {
public:
    // `fileName` is the module's file name; `builtAt` the path the build gave it;
    // `programFolder` the folder of the program it belongs to, the running program's when empty.
    LoadableModule(QString fileName, QString builtAt, QString programFolder = {});

    // The entry `symbol` of the module, loading it first; null, and the problem, when it cannot
    // be had.
    QFunctionPointer resolve(const char* symbol, QString& problem);

private:
    QString fileName_;
    QString builtAt_;
    QString programFolder_;
    QLibrary library_;
};

}  // namespace corvala
