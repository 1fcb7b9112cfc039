#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace corvala {

// A part of the main window that is made the first time it is needed instead of at start-up,
// such as a companion window or a screen: start-up builds only what the first screen shows.
template <typename Part>
class OnDemand {
public:
    using Maker = std::function<std::unique_ptr<Part>()>;

    explicit OnDemand(Maker make) : make_(std::move(make)) {}

    // The part, made now when it does not exist yet.
    Part& get()
    {
        if (!part_)
            part_ = make_();
        return *part_;
    }
    // The part when it has been made; nothing is made here.
    Part* made() const { return part_.get(); }

private:
    Maker make_;
    std::unique_ptr<Part> part_;
};

}  // namespace corvala
