#include "loadable_module.h"

#include <QCoreApplication>

namespace corvala {

LoadableModule::LoadableModule(QString fileName, QString builtAt)
    : fileName_(std::move(fileName)), builtAt_(std::move(builtAt))
{
}

QFunctionPointer LoadableModule::resolve(const char* symbol, QString& problem)
{
    if (!library_.isLoaded()) {
        for (const QString& file : {QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName_, builtAt_}) {
            library_.setFileName(file);
            if (library_.load())
                break;
            problem = library_.errorString();
        }
        if (!library_.isLoaded())
            return nullptr;
    }
    const QFunctionPointer entry = library_.resolve(symbol);
    if (!entry)
        problem = library_.errorString();
    return entry;
}

}  // namespace corvala
