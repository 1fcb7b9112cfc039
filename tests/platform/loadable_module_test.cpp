#include "platform/loadable_module.h"
#include "temp_folder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace corvala {
namespace {

using testing::TempFolder;

QString Canonical(const QString& file)
{
    return QFileInfo(file).canonicalFilePath();
}

// A part is taken from beside the program first (a build folder, a copied folder), then from
// the installation's lib/corvala/ beside its bin/, then from where the build wrote it.
TEST(LoadableModule, PartsAreFoundBesideTheProgramThenInTheInstallationThenWhereBuilt)
{
    const struct {
        bool besideProgram;
        bool inInstallation;
        bool whereBuilt;
        const char* expected;  // the file found, relative to the folder; "" for none
    } cases[] = {
        {true, true, true, "usr/bin/libpart.so"},
        {false, true, true, "usr/lib/corvala/libpart.so"},
        {false, false, true, "build/libpart.so"},
        {false, false, false, ""},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        std::filesystem::create_directories(folder / "usr/bin");
        if (c.besideProgram)
            folder.write("usr/bin/libpart.so", "");
        if (c.inInstallation)
            folder.write("usr/lib/corvala/libpart.so", "");
        if (c.whereBuilt)
            folder.write("build/libpart.so", "");
        const QString root = QString::fromStdString(folder.path().string());
        const QString found = FindPart(root + QStringLiteral("/usr/bin"), QStringLiteral("libpart.so"),
                                       root + QStringLiteral("/build/libpart.so"));
        const QString expected = *c.expected ? Canonical(root + QLatin1Char('/') + QLatin1String(c.expected)) : QString();
        EXPECT_EQ(Canonical(found), expected) << c.expected;
        EXPECT_EQ(found.isEmpty(), !*c.expected) << c.expected;
    }
}

// An installed program loads the module from its installation's lib/corvala/ when the build's
// copy is not there; without either, the problem names every place tried.
TEST(LoadableModule, AnInstalledProgramLoadsItsModuleFromTheInstallation)
{
    TempFolder installation;
    std::filesystem::create_directories(installation / "usr/bin");
    const QString programFolder = QString::fromStdString((installation / "usr/bin").string());
    const QString missingBuild = QString::fromStdString((installation / "build/libcorvala_print.so").string());

    LoadableModule absent(QStringLiteral("libcorvala_print.so"), missingBuild, programFolder);
    QString problem;
    EXPECT_EQ(absent.resolve("corvala_show_print_preview", problem), nullptr);
    for (const QString& tried : {programFolder + QStringLiteral("/libcorvala_print.so"),
                                 QStringLiteral("lib/corvala/libcorvala_print.so"), missingBuild})
        EXPECT_TRUE(problem.contains(tried)) << tried.toStdString() << " in " << problem.toStdString();

    std::filesystem::create_directories(installation / "usr/lib/corvala");
    std::filesystem::copy_file(CORVALA_PRINT_MODULE_FILE, installation / "usr/lib/corvala/libcorvala_print.so");
    LoadableModule installed(QStringLiteral("libcorvala_print.so"), missingBuild, programFolder);
    problem.clear();
    EXPECT_NE(installed.resolve("corvala_show_print_preview", problem), nullptr) << problem.toStdString();
}

}  // namespace
}  // namespace corvala
