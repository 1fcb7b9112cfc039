/*
 * Tests InstallationProblem, which looks at a folder and the possible registry files. It returns
 * an empty string when the player can start there. Otherwise it returns one line naming the
 * folder, what is missing and where the registry was looked for, and it includes the corvala-tool
 * command that makes an installation. Each case builds a fresh installation folder and a separate
 * folder for the environment and system registries, so no file leaks between cases. The search
 * starts with the environment registry unset, and each case adds the files it needs.
 */
#include "app/installation_check.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace corvala {
namespace {

using testing::TempFolder;

// What the player says when started in a folder, for every way the folder and the registry
// file can be there or not.
TEST(InstallationCheck, NamesWhatIsMissingWhereItLookedAndHowToMakeAnInstallation)
{
    enum class Registry { None, InFolder, FromEnvironment, MissingFromEnvironment, System };
    const struct {
        const char* identityFile;  // nullptr: neither install.ini nor app.ini
        Registry registry;
        bool startable;
        const char* mentioned;  // a part of the message naming what was tried; nullptr when startable
    } cases[] = {
        {nullptr, Registry::None, false, "install.ini (or app.ini) not found there"},
        {nullptr, Registry::InFolder, false, "install.ini (or app.ini) not found there"},
        {"install.ini", Registry::None, false, "$CORVALA_REGISTRY (not set), "},
        {"install.ini", Registry::MissingFromEnvironment, false, "$CORVALA_REGISTRY ("},
        {"install.ini", Registry::InFolder, true, nullptr},
        {"INSTALL.INI", Registry::InFolder, true, nullptr},
        {"app.ini", Registry::InFolder, true, nullptr},
        {"install.ini", Registry::FromEnvironment, true, nullptr},
        {"install.ini", Registry::System, true, nullptr},
    };
    // The identity file's name is matched without regard to case, since INSTALL.INI passes, and
    // app.ini is accepted as well as install.ini.
    for (const auto& c : cases) {
        TempFolder installation;
        TempFolder elsewhere;
        if (c.identityFile)
            installation.write(c.identityFile, "[Main]\n");
        // The system registry path is fixed for every case, but the file exists only in the System
        // case.
        InstallationSearch search{installation.path(), "", (elsewhere / "system-registry.ini").string()};
        switch (c.registry) {
        case Registry::None:
            break;
        case Registry::InFolder:
            installation.write("registry.ini", "");
            break;
        case Registry::FromEnvironment:
            // write returns the path of the file it made, and that path becomes the environment's
            // registry.
            search.registryFromEnvironment = elsewhere.write("chosen.ini", "").string();
            break;
        case Registry::MissingFromEnvironment:
            // The environment's file is the only one tried, even with one in the folder.
            installation.write("registry.ini", "");
            search.registryFromEnvironment = (elsewhere / "missing.ini").string();
            break;
        case Registry::System:
            elsewhere.write("system-registry.ini", "");
            break;
        }
        const std::string problem = InstallationProblem(search);
        const std::string label = std::string(c.identityFile ? c.identityFile : "-") + " registry " +
                                  std::to_string(static_cast<int>(c.registry));
        if (c.startable) {
            EXPECT_EQ(problem, "") << label;
            continue;
        }
        EXPECT_NE(problem.find(c.mentioned), std::string::npos) << label << ": " << problem;
        EXPECT_NE(problem.find(installation.path().string()), std::string::npos) << label << ": " << problem;
        EXPECT_NE(problem.find("corvala-tool demo DIR"), std::string::npos) << label << ": " << problem;
        // The message is a single line, with no line breaks.
        EXPECT_EQ(problem.find('\n'), std::string::npos) << label << ": " << problem;
        if (c.registry == Registry::None) {
            // Without any registry, both places tried after the unset environment variable are
            // listed: the folder's registry.ini, then the system file.
            EXPECT_NE(problem.find((installation / "registry.ini").string() + ", " + search.systemRegistry + ": none found"),
                      std::string::npos)
                << label << ": " << problem;
        }
        if (c.registry == Registry::MissingFromEnvironment) {
            EXPECT_NE(problem.find(search.registryFromEnvironment + "): none found"), std::string::npos) << problem;
        }
        if (c.registry == Registry::InFolder) {
            // When the identity file is missing, the message still reports the registry it did
            // find.
            EXPECT_NE(problem.find("found " + (installation / "registry.ini").string()), std::string::npos) << problem;
        }
    }
}

}  // namespace
}  // namespace corvala
