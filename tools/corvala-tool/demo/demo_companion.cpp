#include "demo_companion.h"

namespace corvala::demo {

namespace fs = std::filesystem;

namespace {

constexpr fs::perms Executable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec;

const char* const Customers = "ID,Name,City,Since\n"
                              "1,Ada Lovelace,London,1843\n"
                              "2,Charles Babbage,London,1822\n"
                              "3,Grace Hopper,Arlington,1952\n"
                              "4,Alan Turing,Manchester,1948\n";

const char* const Starter = "#!/bin/sh\n"
                            "# Starts Corvala Notes with the sample table of the database course.\n"
                            "here=$(dirname \"$0\")\n"
                            "exec \"$here/corvala-notes\" \"$here/customers.csv\"\n";

DemoResult placeExecutable(const fs::path& file)
{
    std::error_code error;
    fs::permissions(file, Executable, error);
    if (error)
        return DemoResult::failure("cannot make " + file.string() + " executable: " + error.message());
    return {};
}

}  // namespace

DemoResult WriteDemoCompanion(const fs::path& root)
{
    const fs::path programs = root / "programs";
    if (!WriteTextFile(programs / "customers.csv", Customers) || !WriteTextFile(programs / "table-notes.sh", Starter))
        return DemoResult::failure("cannot write the companion program's files in " + programs.string());
    const fs::path viewer = programs / "corvala-notes";
    std::error_code error;
    fs::copy_file(CORVALA_NOTES_PROGRAM, viewer, fs::copy_options::overwrite_existing, error);
    if (error)
        return DemoResult::failure("cannot copy the companion program " + std::string(CORVALA_NOTES_PROGRAM) +
                                   " to " + viewer.string() + ": " + error.message());
    if (const DemoResult made = placeExecutable(viewer); !made.ok)
        return made;
    return placeExecutable(programs / "table-notes.sh");
}

}  // namespace corvala::demo
