#pragma once

namespace corvala {

// Sets the flag for the time of a call and puts back what it was on every way out, so that a
// call made inside another busy one leaves it busy.
class BusyFlag {
public:
    explicit BusyFlag(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = previous_; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& flag_;
    const bool previous_;
};

}  // namespace corvala
