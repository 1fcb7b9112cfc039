/*
 * Tests IniFile, which reads INI files with section and key names matched regardless of case and
 * writes keys back into the file. Reads search only the first section of a name and take the first
 * matching key. They trim spaces around names and values and keep quotes and backslashes as
 * written. Writes change only the line of an existing key, put new keys after their section's last
 * key and new sections at the end. They keep the file's own line ends and permissions, and refuse
 * any name or value that would not read back as given. allValues gathers every section and key
 * with its value, so a test can compare the whole reading of a file before and after a write.
 */
#include "platform/ini_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace corvala {
namespace {

using testing::readFile;
using testing::TempFolder;

TEST(IniFile, ReadsWithWindowsProfileRules)
{
    TempFolder folder;
    // Spaces around "Program Name" and its value are dropped, so "program NAME" finds the key and
    // the value reads without the trailing space. Doubled backslashes and the quotes around
    // "10,20,30,40" stay exactly as written.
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
    // A key with nothing after "=" reads as empty, not as the default. Only a missing key or
    // section gives the default.
    EXPECT_EQ(ini.readString("Main", "Empty", "default"), "");
    EXPECT_EQ(ini.readString("Main", "Missing", "default"), "default");
    EXPECT_EQ(ini.readString("Nowhere", "Program Name", "d"), "d");
    // Only the first section of a name is searched, as Windows does.
    EXPECT_EQ(ini.readString("Main", "Other", "absent"), "absent");
    // keyNames lists the duplicate "program name" too, in file order and with its own spelling,
    // though readString only ever finds the first.
    EXPECT_EQ(ini.keyNames("main"), (std::vector<std::string>{"Program Name", "DatabaseKey", "Quoted", "Empty",
                                                             "program name"}));
}

TEST(IniFile, MissingFileReadsAsDefaults)
{
    TempFolder folder;
    const IniFile ini((folder / "absent.ini").string());
    // A missing file reads like an empty one: every lookup gives the caller's default.
    EXPECT_FALSE(ini.fileExisted());
    EXPECT_EQ(ini.readString("Main", "AppName", "Tavrex\\Corvala"), "Tavrex\\Corvala");
}

TEST(IniFile, WritesChangeOneLineAndKeepTheRest)
{
    TempFolder folder;
    const auto file = folder.write("NSTInf.ini",
                                   "; bookmarks\r\n[Ann]\r\nC1=5\r\n\r\n[Bob]\r\nC2=7\r\n");
    IniFile ini(file.string());
    // "ann"/"c1" updates the existing "C1" line and keeps its spelling. C3 goes right after C1,
    // before the blank line that ends [Ann]. The new [Carol] goes at the end after a blank line,
    // all with CR LF.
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
    // A new file starts straight with its section header, with no leading blank line, and uses CR
    // LF.
    EXPECT_EQ(readFile(folder / "new.ini"), "[Main]\r\nKey=Value\r\n");
}

// Every key of the file with the value it reads.
std::map<std::pair<std::string, std::string>, std::string> allValues(const IniFile& ini)
{
    // The map is keyed by (section, key), so two readings compare regardless of listing order, and
    // a key listed twice collapses to one entry.
    std::map<std::pair<std::string, std::string>, std::string> values;
    for (const std::string& section : ini.sectionNames())
        for (const std::string& key : ini.keyNames(section))
            values[{section, key}] = ini.readString(section, key);
    return values;
}

TEST(IniFile, AWriteChangesNoOtherKeyWhateverTheLineEnds)
{
    struct Case {
        const char* name;
        std::string content;
    };
    // Each content has different line ends. Each is written three ways, and the whole reading may
    // change only in the written key.
    const std::vector<Case> cases{
        {"CR LF", "[r]\r\na=1\r\nk=v\r\n\r\n[s]\r\nx=2\r\n"},
        {"LF", "[r]\na=1\nk=v\n\n[s]\nx=2\n"},
        {"LF, carriage returns at the end", "[r]\na=1\nk=v\r\r"},
        {"CR LF, carriage returns at the end", "[r]\r\na=1\r\nk=v\r\r\r"},
        {"LF, carriage returns before the last line feed", "[r]\na=1\nk=v\r\r\n"},
        {"no final line end", "[r]\r\na=1\r\nk=v"},
        {"no final line end, LF", "[r]\na=1\n[s]\nk=v"},
        {"mixed", "[r]\r\na=1\nk=v\r\r\n[s]\nx=\"2\"\r\ny=3"},
        {"carriage returns inside lines", "[r]\na=1\rb=2\nk=v\r\n"},
    };
    struct Write {
        const char* section;
        const char* key;
    };
    // An existing key, a new key of an existing section, a key of a new section.
    const std::vector<Write> writes{{"r", "a"}, {"r", "new"}, {"t", "new"}};
    for (const Case& example : cases) {
        for (const Write& write : writes) {
            SCOPED_TRACE(std::string(example.name) + ": " + write.section + "/" + write.key);
            TempFolder folder;
            const auto file = folder.write("case.ini", example.content);
            // The baseline is whatever a fresh reader makes of the odd line ends, taken before the
            // write.
            auto expected = allValues(IniFile(file.string()));
            IniFile ini(file.string());
            // For "t"/"new" the write adds a whole section. The expected reading gains exactly
            // that one pair and nothing else.
            ASSERT_TRUE(ini.writeString(write.section, write.key, "written"));
            expected[{write.section, write.key}] = "written";
            EXPECT_EQ(allValues(IniFile(file.string())), expected);
        }
    }
}

// A lone carriage return ends a line as a line feed does (files written on older systems), and a
// line without a key name before its "=" is no key: the reader finds only names that can be
// written, and every name it finds takes a new value that reads back.
TEST(IniFile, EveryNameReadIsOneThatCanBeWritten)
{
    using Values = std::map<std::pair<std::string, std::string>, std::string>;
    struct Case {
        const char* name;
        std::string content;
        Values values;
    };
    // A lone carriage return splits lines. "[s]\r\nk\rj=v" reads as "[s]", "k" and "j=v", so only
    // j is a key, and a name of only spaces and tabs counts as none.
    const std::vector<Case> cases{
        {"carriage return in a section header", "[a\rb]\r\nk=v\r\n", {{{"a", "k"}, "v"}}},
        {"carriage return in a key", "[s]\r\nk\rj=v\r\n", {{{"s", "j"}, "v"}}},
        {"carriage returns only", "[s]\ra=1\rb=2\r", {{{"s", "a"}, "1"}, {{"s", "b"}, "2"}}},
        {"carriage return within a value", "[s]\na=1\rb=2\n", {{{"s", "a"}, "1"}, {{"s", "b"}, "2"}}},
        {"no key name", "[s]\r\n=x\r\n \t= y\r\nk=v", {{{"s", "k"}, "v"}}},
    };
    for (const Case& example : cases) {
        SCOPED_TRACE(example.name);
        TempFolder folder;
        const auto file = folder.write("case.ini", example.content);
        ASSERT_EQ(allValues(IniFile(file.string())), example.values);
        for (const auto& entry : example.values) {
            const auto& name = entry.first;
            IniFile ini(file.string());
            // The expected reading comes from the same object that will write, before it writes.
            Values expected = allValues(ini);
            expected[name] = "written";
            // Every name the reader found must take the new value and read it back, with no other
            // entry changing.
            ASSERT_TRUE(ini.writeString(name.first, name.second, "written"));
            EXPECT_EQ(allValues(IniFile(file.string())), expected);
        }
    }
}

// A file of carriage returns only keeps them: a write there changes one line and adds lines with
// the file's own line end.
TEST(IniFile, AFileOfCarriageReturnsKeepsThem)
{
    TempFolder folder;
    // The file has no final line end. The write must end "b=2" with "\r" before appending "d=5\r",
    // never a line feed.
    const auto file = folder.write("old.ini", "[s]\ra=1\r\r[t]\rb=2");
    IniFile ini(file.string());
    ASSERT_TRUE(ini.writeString("s", "a", "3"));
    ASSERT_TRUE(ini.writeString("s", "c", "4"));
    ASSERT_TRUE(ini.writeString("t", "d", "5"));
    // c follows a directly inside [s], before the empty line, and d follows b at the end of [t].
    EXPECT_EQ(readFile(file), "[s]\ra=3\rc=4\r\r[t]\rb=2\rd=5\r");
}

TEST(IniFile, AnExistingKeysLineChangesAndEveryOtherByteStays)
{
    TempFolder folder;
    // Line ends here are CR LF, LF, "\r\r\n" and none at the end. Only "a=1" may become "a=2".
    const auto file = folder.write("mixed.ini", "[r]\r\na=1\nk=v\r\r\n[s]\ny=3");
    IniFile ini(file.string());
    ASSERT_TRUE(ini.writeString("r", "a", "2"));
    EXPECT_EQ(readFile(file), "[r]\r\na=2\nk=v\r\r\n[s]\ny=3");
    // A successful write may leave no file named with ".new" beside the original.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));
}

TEST(IniFile, WritesThatWouldNotReadBackAreRefused)
{
    TempFolder folder;
    const std::string before = "[r]\r\na=1\r\n";
    const auto file = folder.write("guarded.ini", before);
    IniFile ini(file.string());
    EXPECT_FALSE(ini.writeString("r", "a", "1\r\nb=injected"));  // would add a key b
    EXPECT_FALSE(ini.writeString("r", "a", "v\r"));               // would read as "v"
    EXPECT_FALSE(ini.writeString("r", "x=y", "1"));               // would read as key x
    EXPECT_FALSE(ini.writeString("r", "[s]", "1"));               // would start a section
    EXPECT_FALSE(ini.writeString("r]x", "k", "1"));               // would name section "r"
    EXPECT_FALSE(ini.writeString("r", "", "1"));
    // Refused writes leave the file byte for byte as it was.
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(IniFile(file.string()).readString("r", "a"), "1");
}

TEST(IniFile, SeveralKeysChangeInOneWriteOrNotAtAll)
{
    TempFolder folder;
    const auto file = folder.write("NSTInf.ini", "[Other]\r\nHasBookMark=1\r\n");
    IniFile ini(file.string());
    // Both keys go into one new section in one write, added after a blank line.
    ASSERT_TRUE(ini.writeStrings("000012C1", {{"HasBookMark", "1"}, {"WasOrigTest", "0"}}));
    EXPECT_EQ(readFile(file), "[Other]\r\nHasBookMark=1\r\n\r\n[000012C1]\r\nHasBookMark=1\r\nWasOrigTest=0\r\n");
    // One key that would not read back refuses the whole write.
    EXPECT_FALSE(ini.writeStrings("000012C1", {{"HasBookMark", "0"}, {"Was=OrigTest", "1"}}));
    // Neither key changed: HasBookMark still reads "1", and no further key was added.
    const IniFile reread(file.string());
    EXPECT_EQ(reread.readString("000012C1", "HasBookMark"), "1");
    EXPECT_EQ(reread.keyNames("000012C1"), (std::vector<std::string>{"HasBookMark", "WasOrigTest"}));
}

// A file that is there but cannot be read must not be replaced by the one key of a write.
TEST(IniFile, AFileThatCannotBeReadIsNeverReplaced)
{
    TempFolder folder;
    // A folder in place of the file counts as existing but unreadable, so the write must be
    // refused and the folder must still be there.
    std::filesystem::create_directory(folder / "folder.ini");
    IniFile folderFile((folder / "folder.ini").string());
    EXPECT_TRUE(folderFile.fileExisted());
    EXPECT_TRUE(folderFile.readFailed());
    EXPECT_FALSE(folderFile.readError().empty());
    EXPECT_FALSE(folderFile.writeString("s", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "folder.ini"));

    // A file this account may not read, in a folder it may write. Root reads everything, so
    // the check runs in a child that gives up root first.
    const std::string content = "[Ann]\r\nC1=5\r\n";
    const auto file = folder.write("locked.ini", content);
    // The folder allows everything, so a write could replace the file by name, while the file
    // keeps only write bits and cannot be read.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    std::filesystem::permissions(file, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                           std::filesystem::perms::others_write);
    // EXPECT_EXIT runs the block in a child process. Under root it first sets group and then user
    // id 65534, group first because root is needed to change it. Exit 2 means that failed, 3 means
    // the file was read or the write got through, and 0 means both were refused.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                std::_Exit(2);
            IniFile locked(file.string());
            const bool refused = locked.readFailed() && !locked.writeString("Bob", "C2", "7");
            std::_Exit(refused ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
    // perm_options::add restores owner read without dropping the write bits, so the parent can
    // check that the content is unchanged.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read, std::filesystem::perm_options::add);
    EXPECT_EQ(readFile(file), content);
}

TEST(IniFile, AWriteKeepsTheFilesPermissions)
{
    TempFolder folder;
    const auto file = folder.write("shared.ini", "[a]\nb=1\n");
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    ASSERT_TRUE(IniFile(file.string()).writeString("a", "b", "2"));
    struct stat written {};
    ASSERT_EQ(::stat(file.c_str(), &written), 0);
    // Masking with 07777 drops the file-type bits and keeps the permission, setuid, setgid and
    // sticky bits, which must still be exactly 0666.
    EXPECT_EQ(written.st_mode & 07777, 0666u);
    EXPECT_EQ(readFile(file), "[a]\nb=2\n");
}

}  // namespace
}  // namespace corvala
