#pragma once

#include "store/engine_context.h"
#include "store/t_user.h"
#include "temp_folder.h"

#include <QProcess>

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

// A fresh demo installation written by corvala-tool, as a training centre would install one.
struct DemoFolder {
    TempFolder folder;

    DemoFolder()
    {
        QProcess tool;
        tool.start(QStringLiteral(CORVALA_TEST_BINARY_DIR "/tools/corvala-tool/corvala-tool"),
                   {QStringLiteral("demo"), QString::fromStdString(folder.path().string())});
        EXPECT_TRUE(tool.waitForFinished(120000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }

    const std::filesystem::path& path() const { return folder.path(); }
    std::filesystem::path operator/(const std::string& name) const { return folder / name; }
};

}  // namespace corvala::testing
