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

}  // namespace
}  // namespace corvala
