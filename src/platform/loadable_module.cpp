/*
 * Lists the places a separately built part is looked for, and loads a module from the first place
 * that loads. The module is loaded only on its first resolve. Later calls skip the search and just
 * look up the symbol.
 */
#include "loadable_module.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace corvala {

QStringList PartLocations(const QString& programFolder, const QString& fileName, const QString& builtAt)
{
    // The slash is added only when it is missing, so "a/b" and "a/b/" give the same locations.
    const QString folder = programFolder.endsWith(QLatin1Char('/')) ? programFolder : programFolder + QLatin1Char('/');
    // builtAt is used as it stands, not joined to the folder.
    return {folder + fileName, folder + QStringLiteral(CORVALA_PARTS_FROM_PROGRAM "/") + fileName, builtAt};
}

QString FindPart(const QString& programFolder, const QString& fileName, const QString& builtAt)
{
    for (const QString& location : PartLocations(programFolder, fileName, builtAt))
        if (QFileInfo(location).isFile())
            return location;
    return {};
}

LoadableModule::LoadableModule(QString fileName, QString builtAt, QString programFolder)
    : fileName_(std::move(fileName)), builtAt_(std::move(builtAt)), programFolder_(std::move(programFolder))
{
}

QFunctionPointer LoadableModule::resolve(const char* symbol, QString& problem)
{
    if (!library_.isLoaded()) {
        QStringList failures;
        // The running program's folder is taken at load time, when none was given.
        const QString programFolder =
            programFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder_;
        for (const QString& file : PartLocations(programFolder, fileName_, builtAt_)) {
            library_.setFileName(file);
            if (library_.load())
                break;
            // Each location's reason is kept, so the problem names every failed attempt, joined by
            // "; ".
            failures.append(library_.errorString());
        }
        if (!library_.isLoaded()) {
            problem = failures.join(QStringLiteral("; "));
            return nullptr;
        }
    }
    const QFunctionPointer entry = library_.resolve(symbol);
    // A missing symbol leaves the module loaded; only the lookup fails.
    if (!entry)
        problem = library_.errorString();
    return entry;
}

}  // namespace corvala
