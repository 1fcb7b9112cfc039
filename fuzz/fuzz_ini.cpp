// Fuzz target of the INI reader. An input is a whole INI file: it is read, every section and key
// is looked up, then one existing key and one new key are written and the file is read again.
// Besides crashes the target stops when a written value does not read back, or when a write
// changes any other value of the file.

#include "platform/ini_file.h"
#include "platform/paths.h"
#include "support/require.h"
#include "support/scratch_folder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using corvala::IniFile;
using corvala::fuzz::Require;

struct Entry {
    std::string section;
    std::string key;
    std::string value;

    bool operator==(const Entry&) const = default;
};

// Every key as a reader finds it: the first section of each name, the first key of each name in it.
std::vector<Entry> readEverything(const IniFile& ini)
{
    std::vector<Entry> entries;
    for (const std::string& section : ini.sectionNames()) {
        Require(ini.hasSection(section), "a listed section is found");
        for (const std::string& key : ini.keyNames(section)) {
            const auto value = ini.find(section, key);
            Require(value.has_value(), "a listed key is found");
            entries.push_back({section, key, *value});
        }
    }
    return entries;
}

bool sameName(const std::string& a, const std::string& b)
{
    return corvala::paths::equalsIgnoreCase(a, b);
}

// Writes the value and checks, in the file read anew, that it reads back and that every other
// entry kept its value.
void writeAndReadBack(const std::string& path, const std::string& section, const std::string& key)
{
    const std::string value = "written value " + std::to_string(section.size() + key.size());
    std::vector<Entry> expected;
    {
        IniFile ini(path);
        for (const Entry& entry : readEverything(ini))
            if (!sameName(entry.section, section) || !sameName(entry.key, key))
                expected.push_back(entry);
        Require(ini.writeString(section, key, value), "a file in a writable folder takes a value");
    }
    const IniFile reread(path);
    Require(reread.readString(section, key) == value, "a written value reads back");
    std::vector<Entry> kept;
    for (const Entry& entry : readEverything(reread))
        if (!sameName(entry.section, section) || !sameName(entry.key, key))
            kept.push_back(entry);
    Require(kept == expected, "a write keeps every other value of the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const corvala::fuzz::ScratchFolder folder;
    const std::string path =
        folder.write("profile.ini", {reinterpret_cast<const char*>(data), size}).string();
    const IniFile ini(path);
    Require(ini.fileExisted(), "a written file is read");
    const std::vector<Entry> entries = readEverything(ini);

    if (!entries.empty())
        writeAndReadBack(path, entries.front().section, entries.front().key);
    writeAndReadBack(path, "Fuzz Section", "FuzzKey");
    return 0;
}
