/*
 * Takes the installation lock without waiting and leaves a note in it saying who holds it. When
 * another process holds it, that process's note is read back instead. A writer's note names its
 * account, host and process. Sharing seats all write one fixed text, since several of them may
 * hold the lock and write at once.
 */
#include "installation_lock.h"

#include "paths.h"

#include <pwd.h>
#include <unistd.h>

namespace corvala {

namespace {

std::filesystem::path lockFileOf(std::string_view dataFolder)
{
    return paths::resolve(std::string(dataFolder) + "/" + InstallationLock::FileName);
}

std::string accountName()
{
    if (const passwd* account = ::getpwuid(::geteuid()))
        return account->pw_name;
    // When the effective user has no account entry, the numeric id stands in for the name.
    return std::to_string(::geteuid());
}

std::string hostName()
{
    char name[256] = {};
    // The zeroed last byte stays out of reach of gethostname, so a name cut short at the limit
    // still ends in a terminator.
    if (::gethostname(name, sizeof name - 1) != 0)
        return "unknown";
    return name;
}

}  // namespace

std::string DescribeThisProcess()
{
    return "user " + accountName() + " on host " + hostName() + ", process " + std::to_string(::getpid());
}

InstallationLock::InstallationLock(std::string_view dataFolder, Holder holder)
    : lock_(lockFileOf(dataFolder), holder == Holder::OneWriter ? LockFile::Mode::Exclusive : LockFile::Mode::Shared,
            LockFile::Wait::No)
{
    if (lock_.acquired())
        lock_.writeNote((holder == Holder::OneWriter ? DescribeThisProcess() : std::string(SharingSeatsNote)) + "\n");
    else if (inUse()) {
        const std::string note = lock_.readNote();
        // Only the first line of the note is kept; a note without a line break is taken whole.
        holder_ = note.substr(0, note.find_first_of("\r\n"));
    }
}

}  // namespace corvala
