#pragma once

#include "app/shell_services.h"
#include "fake_dialogs.h"
#include "temp_folder.h"

#include <filesystem>
#include <string>

namespace corvala::testing {

// An installation folder with its registry file and a skin, as the player finds one; its
// students' data in the tables of its data folder, or on the data server the setting names.
struct SmallInstallation {
    TempFolder folder;
    FakeDialogs dialogs;
    FakeDisplay display;
    FakePower power;

    explicit SmallInstallation(const std::string& skipRegistration = "false", const std::string& dataServer = {})
    {
        folder.write("install.ini", "[Main]\r\nDatabaseKey=Software\\Test\\Lumora\r\n");
        folder.write("registry.ini", "[Software\\Test\\Lumora]\r\nDatabaseDir=" + (folder / "data").string() +
                                         "\r\nGraphicDir=" + (folder / "skins").string() +
                                         "\r\nSkinDir=Plain\\\r\nHelpDir=" + (folder / "help").string() +
                                         "\r\nDataServer=" + dataServer + "\r\n");
        folder.write("skins/Plain/scheme.ini", "[Misc]\r\nSkipRegistration=" + skipRegistration + "\r\n");
        std::filesystem::create_directories(folder / "data");
    }

    ShellServices services()
    {
        return {dialogs, display, power, [] { return true; }, folder.path(), (folder / "registry.ini").string(), {}};
    }
};

}  // namespace corvala::testing
