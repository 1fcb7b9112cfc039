#pragma once

#include "lock_file.h"

#include <string>
#include <string_view>

namespace corvala {

// One writer per installation: whoever writes an installation's tables (the player for its whole
// run, corvala-tool while it writes one) holds this lock on "installation.lock" in the data
// folder. It is taken without waiting, so a second writer, from another account or another
// machine on the same share, learns at once that the installation is in use, and by whom.
//
// The seats of an installation whose students' data lives on a database server share the lock:
// any number of them run at once, while a writer of the installation's own files (a course
// being built, the data being moved) still waits for all of them to end, and they for it.
class InstallationLock {
public:
    enum class Holder { OneWriter, SharingSeat };

    // The data folder as the installation names it (backslashes and letter case as written).
    explicit InstallationLock(std::string_view dataFolder, Holder holder = Holder::OneWriter);

    LockFile::State state() const { return lock_.state(); }
    bool acquired() const { return lock_.acquired(); }
    bool inUse() const { return state() == LockFile::State::HeldElsewhere; }
    // Who holds the lock while inUse(), as the holder described itself ("user ann on host
    // pc12, process 4711"); empty when it left no description.
    const std::string& holder() const { return holder_; }
    // Why the lock could not be taken while it is Unavailable.
    const std::string& error() const { return lock_.error(); }

    static constexpr const char* FileName = "installation.lock";
    // What seats sharing the lock leave in it: one text for all, which they may write at once.
    static constexpr const char* SharingSeatsNote = "the seats sharing the installation's data server";

private:
    LockFile lock_;
    std::string holder_;
};

// The description a holder leaves in the lock file: account, machine and process.
std::string DescribeThisProcess();

}  // namespace corvala
