#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace corvala {

// An advisory lock on a file, held for the life of the object: shared by any number of holders
// or exclusive to one. Realised with flock, which the kernel drops when the descriptor closes,
// so also when the process ends however it ends. Holders in one process conflict like holders
// in two: each object opens the file anew.
//
// On NFS, Linux carries flock out as an fcntl lock of the whole file, which the server keeps
// between machines; that needs the file open for writing to lock it exclusively, so the file is
// opened for reading and writing wherever the account may.
class LockFile {
public:
    enum class Mode { Shared, Exclusive };
    enum class Wait { No, Yes };
    enum class Open { CreateIfMissing, ExistingOnly };
    // Who may open a file this object creates: every account that shares the folder, or only
    // this one.
    enum class Access { AllAccounts, ThisAccount };
    enum class State { Acquired, HeldElsewhere, Unavailable };

    // Opens the file and takes the lock: Wait::Yes waits until the lock is free; Wait::No finds
    // it HeldElsewhere at once. Unavailable when the file cannot be opened or locked.
    LockFile(const std::filesystem::path& file, Mode mode, Wait wait, Open open = Open::CreateIfMissing,
             Access access = Access::AllAccounts);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    State state() const { return state_; }
    bool acquired() const { return state_ == State::Acquired; }
    // Why the lock is Unavailable; empty otherwise.
    const std::string& error() const { return error_; }

    // The file's text, which its holder may leave there to say who it is; writing it needs the
    // lock. False when it cannot be written.
    bool writeNote(std::string_view text) const;
    std::string readNote() const;

private:
    int descriptor_ = -1;
    State state_ = State::Unavailable;
    std::string error_;
};

}  // namespace corvala
