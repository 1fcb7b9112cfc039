#pragma once

#include <string>
#include <string_view>

namespace corvala {

// A machine-wide named lock held for the life of the object: the first process that takes a
// name runs, a second one finds it held. Realised as an exclusive flock on a file named after
// the lock in $XDG_RUNTIME_DIR (else the temporary folder); the kernel drops it when the
// process ends, however it ends.
class SingleInstanceLock {
public:
    enum class State { Acquired, HeldElsewhere, Unavailable };

    explicit SingleInstanceLock(std::string_view name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    State state() const { return state_; }
    bool alreadyRunning() const { return state_ == State::HeldElsewhere; }

private:
    int descriptor_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace corvala
