/*
 * Places the networking course's companion program under root/programs: a sample address table, a
 * shell starter that runs the viewer on that table, and a copy of the viewer program found with
 * FindPart. WriteDemoCompanion writes the two text files first, then copies the viewer, and only
 * then makes the viewer and the starter executable. If the viewer cannot be found or copied, the
 * text files stay written but nothing is made executable. Each step stops at the first failure and
 * returns its message in a DemoResult.
 */
#include "demo_companion.h"

#include "platform/loadable_module.h"

#include <QCoreApplication>

namespace corvala::demo {

namespace fs = std::filesystem;

namespace {

// The mode rwxr-xr-x. The owner may read, write and run the file, and group and others may read
// and run it. fs::permissions replaces the file's bits with these because no perm_options is
// passed.
constexpr fs::perms Executable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec;

const char* const Addresses = "Device,Address,Mask,Gateway\n"
                              "Router,192.168.100.1,255.255.255.0,\n"
                              "Server,192.168.100.10,255.255.255.0,192.168.100.1\n"
                              "PC 1,192.168.100.21,255.255.255.0,192.168.100.1\n"
                              "PC 2,192.168.100.22,255.255.255.0,192.168.100.1\n"
                              "Printer,192.168.100.125,255.255.255.0,192.168.100.1\n";

// The starter finds its own folder from $0, so it runs wherever programs/ is placed. exec replaces
// the shell with the viewer and passes it addresses.csv from the same folder.
const char* const Starter = "#!/bin/sh\n"
                            "# Starts Corvala Notes with the address table of the networking course.\n"
                            "here=$(dirname \"$0\")\n"
                            "exec \"$here/corvala-notes\" \"$here/addresses.csv\"\n";

// The error_code overload turns a failure into a DemoResult instead of an exception. A default
// DemoResult means success.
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
    // WriteTextFile creates programs/ as needed. Short-circuiting stops at the first file that
    // fails, so the starter is not written if the table fails.
    if (!WriteTextFile(programs / "addresses.csv", Addresses) || !WriteTextFile(programs / "address-notes.sh", Starter))
        return DemoResult::failure("cannot write the companion program's files in " + programs.string());
    const fs::path viewer = programs / "corvala-notes";
    // Installed beside corvala-tool's parts, or where the build wrote it.
    const QString program = FindPart(QCoreApplication::applicationDirPath(), QStringLiteral("corvala-notes"),
                                     QStringLiteral(CORVALA_NOTES_PROGRAM));
    // An empty path from FindPart counts as not found.
    if (program.isEmpty())
        return DemoResult::failure("cannot find the companion program corvala-notes beside corvala-tool, in its "
                                   "installation or at " CORVALA_NOTES_PROGRAM);
    std::error_code error;
    // overwrite_existing lets a later run of the demo replace an earlier copy instead of failing
    // because the file exists.
    fs::copy_file(program.toStdString(), viewer, fs::copy_options::overwrite_existing, error);
    if (error)
        return DemoResult::failure("cannot copy the companion program " + program.toStdString() + " to " +
                                   viewer.string() + ": " + error.message());
    // The starter only works if both it and the viewer it execs are executable. The starter's
    // result becomes the function's own.
    if (const DemoResult made = placeExecutable(viewer); !made.ok)
        return made;
    return placeExecutable(programs / "address-notes.sh");
}

}  // namespace corvala::demo
