#include "platform/ini_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace corvala {
namespace {

using testing::readFile;
using testing::TempFolder;

TEST(IniFile, ReadsWithWindowsProfileRules)
{
    TempFolder folder;
    const auto file = folder.write("scheme.ini",
                                   "; a comment\r\n"
                                   "[Main]\r\n"
                                   "Program Name = Tavrex\\Corvala \r\n"
                                   "DatabaseKey=Software\\\\X\r\n"
                                   "Quoted=\"10,20,30,40\"\r\n"
                                   "Empty=\r\n"
                                   "program name=second wins never\r\n"
                                   "[main]\r\n"
                                   "Other=in the second section\r\n");
    const IniFile ini(file.string());
    EXPECT_TRUE(ini.fileExisted());
    EXPECT_EQ(ini.readString("MAIN", "program NAME"), "Tavrex\\Corvala");
    EXPECT_EQ(ini.readString("Main", "DatabaseKey"), "Software\\\\X");
    EXPECT_EQ(ini.readString("Main", "Quoted"), "\"10,20,30,40\"");
    EXPECT_EQ(ini.readString("Main", "Empty", "default"), "");
    EXPECT_EQ(ini.readString("Main", "Missing", "default"), "default");
    EXPECT_EQ(ini.readString("Nowhere", "Program Name", "d"), "d");
    // Only the first section of a name is searched, as Windows does.
    EXPECT_EQ(ini.readString("Main", "Other", "absent"), "absent");
    EXPECT_EQ(ini.keyNames("main"), (std::vector<std::string>{"Program Name", "DatabaseKey", "Quoted", "Empty",
                                                             "program name"}));
}

TEST(IniFile, MissingFileReadsAsDefaults)
{
    TempFolder folder;
    const IniFile ini((folder / "absent.ini").string());
    EXPECT_FALSE(ini.fileExisted());
    EXPECT_EQ(ini.readString("Main", "AppName", "Tavrex\\Corvala"), "Tavrex\\Corvala");
}

TEST(IniFile, WritesChangeOneLineAndKeepTheRest)
{
    TempFolder folder;
    const auto file = folder.write("NSTInf.ini",
                                   "; bookmarks\r\n[Ann]\r\nC1=5\r\n\r\n[Bob]\r\nC2=7\r\n");
    IniFile ini(file.string());
    ASSERT_TRUE(ini.writeString("ann", "c1", "6"));
    ASSERT_TRUE(ini.writeString("Ann", "C3", "C:\\Path\\"));
    ASSERT_TRUE(ini.writeString("Carol", "C4", "1"));
    EXPECT_EQ(readFile(file), "; bookmarks\r\n[Ann]\r\nC1=6\r\nC3=C:\\Path\\\r\n\r\n[Bob]\r\nC2=7\r\n"
                              "\r\n[Carol]\r\nC4=1\r\n");
    const IniFile reread(file.string());
    EXPECT_EQ(reread.readString("ANN", "c3"), "C:\\Path\\");
}

TEST(IniFile, WriteCreatesAMissingFile)
{
    TempFolder folder;
    IniFile ini((folder / "new.ini").string());
    ASSERT_TRUE(ini.writeString("Main", "Key", "Value"));
    EXPECT_EQ(readFile(folder / "new.ini"), "[Main]\r\nKey=Value\r\n");
}

}  // namespace
}  // namespace corvala
