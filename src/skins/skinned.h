#pragma once

namespace corvala {

struct TSkin;

// A part of the player that takes its look from the skin: dressed when it is made, which is
// when it is first needed, and again whenever another skin is loaded.
class Skinned {
public:
    virtual void ApplySkin(const TSkin& skin) = 0;

protected:
    ~Skinned() = default;
};

}  // namespace corvala
