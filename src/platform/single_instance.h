#pragma once

#include "lock_file.h"

#include <string_view>

namespace corvala {

// A named lock of one user held for the life of the object: the first process that takes a
// name runs, a second one finds it held. Realised as an exclusive lock on a file named after
// the lock in $XDG_RUNTIME_DIR (else the temporary folder); the kernel drops it when the
// process ends, however it ends.
class SingleInstanceLock {
public:
    using State = LockFile::State;

    explicit SingleInstanceLock(std::string_view name);

    State state() const { return lock_.state(); }
    bool alreadyRunning() const { return state() == State::HeldElsewhere; }

private:
    LockFile lock_;
};

}  // namespace corvala
