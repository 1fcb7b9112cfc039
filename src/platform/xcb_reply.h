#pragma once

#include <cstdlib>
#include <memory>

namespace corvala {

// A reply or event of libxcb, which the caller frees with free().
struct FreeXcbReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeXcbReply>;

}  // namespace corvala
