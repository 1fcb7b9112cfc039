#pragma once

#include "app/registration_screen.h"
#include "skins/image_button.h"
#include "store/engine_context.h"
#include "store/users_table.h"
#include "temp_folder.h"

#include <QLineEdit>
#include <QProcess>

#include <fstream>

#include <gtest/gtest.h>

namespace corvala::testing {

// The STATUS the Users table holds for the user, read from the files as another program would;
// nothing when the user is not there.
inline std::optional<std::int32_t> StoredUserStatus(const std::string& databaseDir, const std::string& userName)
{
    EngineContext context;
    UsersTable users(context, databaseDir);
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

// Builds the course description into the installation with corvala-tool, as an author would.
inline void BuildCourse(const DemoFolder& demo, const std::filesystem::path& description)
{
    QProcess tool;
    tool.start(QStringLiteral(CORVALA_TEST_BINARY_DIR "/tools/corvala-tool/corvala-tool"),
               {QStringLiteral("course"), QStringLiteral("build"), QString::fromStdString(description.string()),
                QString::fromStdString(demo.path().string())});
    EXPECT_TRUE(tool.waitForFinished(120000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

// Signs Ann Lee up on the registration screen, with the password "Secret".
inline void SignUpAnn(RegistrationScreen& registration)
{
    registration.edtRegFirstName->setText(QStringLiteral("Ann"));
    registration.edtRegLastName->setText(QStringLiteral("Lee"));
    registration.edtRegUserName->setText(QStringLiteral("Ann"));
    registration.edtRegPassword->setText(QStringLiteral("Secret"));
    registration.edtRegVerifyPassword->setText(QStringLiteral("Secret"));
    registration.btnRegEnter->click();
}

}  // namespace corvala::testing
