/*
 * Writes a complete demo installation into a folder and passes each step the folder's absolute
 * path. The steps write the install and registry settings, the data, movies and temp folders, the
 * help page, the tables, the courses, the companion program, the simulations and the skins.
 * WriteDemoInstallation first takes the installation lock on the data folder and refuses to
 * continue if course::InstallationLockProblem reports a problem. It then runs the steps in a fixed
 * order and stops at the first failure, so the courses are built only after the settings files are
 * on disk. WriteTextFile is the shared writer used by the other demo files.
 */
#include "demo_installation.h"

#include "demo_companion.h"
#include "demo_courses.h"
#include "demo_simulations.h"
#include "demo_skin.h"
#include "demo_tables.h"

#include "course/course_builder.h"
#include "course/course_installation.h"
#include "platform/installation_lock.h"

#include <fstream>

namespace corvala::demo {

namespace fs = std::filesystem;

// Errors from create_directories are ignored, because a folder that cannot be made shows up as the
// stream failing to open. trunc replaces any earlier content, and binary keeps the \r\n line ends
// exactly as written. The result is true only if the open, the write and the flush all succeed.
bool WriteTextFile(const fs::path& file, const std::string& text)
{
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    return out && (out << text) && out.flush();
}

namespace {

DemoResult writeInstallationFiles(const fs::path& root)
{
    // install.ini is written verbatim with \r\n line ends and ';' comment lines. Its DatabaseKey
    // names the same key as the section header of registry.ini below, so the two must change
    // together.
    const std::string install = "[Main]\r\n"
                                "Program Name=Tavrex\\Corvala\r\n"
                                "DatabaseKey=Software\\Tavrex\\Corvala\\Lumora\r\n"
                                "\r\n"
                                "[Administration]\r\n"
                                "; 0 leaves each user's password out of the administration screen and the student log\r\n"
                                "ShowPasswords=1\r\n"
                                "\r\n"
                                "[Certificate]\r\n"
                                "; What the centre's certificates show. A key left out prints as written here.\r\n"
                                "Issuer=Orvendale Group\r\n"
                                "IssuerDetail=A Division of Bellmarsh University Continuing Education Center, Inc.\r\n"
                                "Presenter=Orvendale\r\n"
                                "; Logo=centre-logo.png (a picture in this folder, shown in place of the skin's seal)\r\n"
                                "; Paper=A4 (A4 or Letter; left out, the paper of the system's country)\r\n"
                                "; Date=Passed (the day the test was passed; Printed, the day it is printed)\r\n"
                                "Date=Printed\r\n"
                                "; ShowScore=Yes (the score on the 1000-point scale beside the date)\r\n"
                                "ShowScore=No\r\n";
    // Paths come from the absolute root, so the installation points at the folder it was written
    // to. DatabaseDir, MovieDir and TempDir go through course::FolderText, while GraphicDir and
    // HelpDir use the plain path string. SkinDir is the demo skin's folder name with a trailing
    // backslash, and WriteDemoSkins creates that folder under the skins folder.
    const std::string registry = "[Software\\Tavrex\\Corvala\\Lumora]\r\n"
                                 "DatabaseDir=" + course::FolderText(root / "data") + "\r\n"
                                 "GraphicDir=" + (root / "skins").string() + "\r\n"
                                 "SkinDir=" + std::string(DemoSkinName) + "\\\r\n"
                                 "HelpDir=" + (root / "help").string() + "\r\n"
                                 "MovieDir=" + course::FolderText(root / "movies") + "\r\n"
                                 "TempDir=" + course::FolderText(root / "temp") + "\r\n"
                                 "ClipFileType=avi\r\n";
    if (!WriteTextFile(root / "install.ini", install) || !WriteTextFile(root / "registry.ini", registry))
        return DemoResult::failure("cannot write the installation files in " + root.string());
    std::error_code error;
    // data already exists because WriteDemoInstallation created it before taking the lock. This
    // loop adds movies and temp.
    for (const char* folder : {"data", "movies", "temp"})
        fs::create_directories(root / folder, error);
    if (error)
        return DemoResult::failure("cannot create the folders of " + root.string() + ": " + error.message());
    return {};
}

DemoResult writeHelp(const fs::path& root)
{
    const std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>Corvala help</title>\n"
        "<style>body{font-family:Arial,Helvetica,sans-serif;margin:2em;max-width:40em;color:#222}"
        "h1{color:#1d4f7a}</style></head>\n<body>\n<h1>Corvala help</h1>\n"
        "<p>Sign in with your user name and password. The first person to use the player registers the "
        "first user.</p>\n"
        "<p>Choose one of the courses assigned to you from the course list. Each course plays its movies page "
        "by page; watched lines are marked as done.</p>\n"
        "<p>Take the course test open-book, or closed-book with a time limit of two minutes a question. A "
        "test passes with 80 percent of the questions answered correctly.</p>\n"
        "<p>To leave the player, use the exit button and confirm with Yes.</p>\n</body>\n</html>\n";
    if (!WriteTextFile(root / "help" / "index.html", page))
        return DemoResult::failure("cannot write the help page");
    return {};
}

}  // namespace

// fs::absolute gives every step a full path, and registry.ini records that path.
DemoResult WriteDemoInstallation(const fs::path& folder)
{
    std::error_code error;
    const fs::path root = fs::absolute(folder, error);
    if (error)
        return DemoResult::failure("cannot use the folder " + folder.string());
    // Writing into an installation that a player runs on would overwrite its records under it.
    const fs::path data = root / "data";
    // data must exist before the lock on it is taken. The lock lives until the function returns,
    // so it covers every step below.
    fs::create_directories(data, error);
    const InstallationLock lock(data.string());
    if (const std::string problem = course::InstallationLockProblem(lock, root); !problem.empty())
        return DemoResult::failure(problem);
    // The steps run in this order, and the first failure ends the run while leaving what earlier
    // steps wrote in place. The skins are written last, under root/skins, which matches the
    // GraphicDir written to registry.ini.
    for (const auto& step : {writeInstallationFiles, writeHelp, WriteDemoTables, WriteDemoCourses, WriteDemoCompanion,
                             WriteDemoSimulations}) {
        if (const DemoResult result = step(root); !result.ok)
            return result;
    }
    return WriteDemoSkins(root / "skins");
}

}  // namespace corvala::demo
