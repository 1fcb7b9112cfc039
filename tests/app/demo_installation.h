#pragma once

#include "store/engine_context.h"
#include "store/t_user.h"
#include "temp_folder.h"

#include <QProcess>

#include <fstream>

#include <gtest/gtest.h>

namespace corvala::testing {

// The STATUS the Users table holds for the user, read from the files as another program would;
// nothing when the user is not there.
inline std::optional<std::int32_t> StoredUserStatus(const std::string& databaseDir, const std::string& userName)
{
    EngineContext context;
    TUser users(context, databaseDir);
    UserInfoStruct info;
    info.ID = users.UserbyName(userName);
    if (info.ID < 0)
        return std::nullopt;
    if (!users.GetUser(info).ok())
        return std::nullopt;
    return info.STATUS;
}

// Copies the demo installation the build wrote into the folder, its registry naming the copy's
// folders: writing the demo's movies takes a while, copying them does not.
inline void CopyDemoInstallation(const std::filesystem::path& folder)
{
    const std::string source = CORVALA_TEST_DEMO_DIR;
    std::filesystem::copy(source, folder, std::filesystem::copy_options::recursive);
    const auto registryFile = folder / "registry.ini";
    std::string registry = readFile(registryFile);
    for (std::size_t at = registry.find(source); at != std::string::npos; at = registry.find(source, at))
        registry.replace(at, source.size(), folder.string());
    std::ofstream(registryFile, std::ios::binary | std::ios::trunc) << registry;
}

// A fresh demo installation as corvala-tool writes it, as a training centre would install one.
struct DemoFolder {
    TempFolder folder;

    DemoFolder() { CopyDemoInstallation(folder.path()); }

    const std::filesystem::path& path() const { return folder.path(); }
    std::filesystem::path operator/(const std::string& name) const { return folder / name; }
};

}  // namespace corvala::testing
