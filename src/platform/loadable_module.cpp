#include "loadable_module.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace corvala {

QStringList PartLocations(const QString& programFolder, const QString& fileName, const QString& builtAt)
{
    const QString folder = programFolder.endsWith(QLatin1Char('/')) ? programFolder : programFolder + QLatin1Char('/');
    return {folder + fileName, folder + QStringLiteral(CORVALA_PARTS_FROM_PROGRAM "/") + fileName, builtAt};
}

QString FindPart(const QString& programFolder, const QString& fileName, const QString& builtAt)
{
    for (const QString& location : PartLocations(programFolder, fileName, builtAt))
        if (QFileInfo(location).isFile())
            return location;
    return {};
}

LoadableModule::LoadableModule(QString fileName, QString builtAt)
    : fileName_(std::move(fileName)), builtAt_(std::move(builtAt))
{
}

QFunctionPointer LoadableModule::resolve(const char* symbol, QString& problem)
{
    if (!library_.isLoaded()) {
        QStringList failures;
        for (const QString& file : PartLocations(QCoreApplication::applicationDirPath(), fileName_, builtAt_)) {
            library_.setFileName(file);
            if (library_.load())
                break;
            failures.append(library_.errorString());
        }
        if (!library_.isLoaded()) {
            problem = failures.join(QStringLiteral("; "));
            return nullptr;
        }
    }
    const QFunctionPointer entry = library_.resolve(symbol);
    if (!entry)
        problem = library_.errorString();
    return entry;
}

}  // namespace corvala
