#pragma once

#include "temp_folder.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace corvala::testing {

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
