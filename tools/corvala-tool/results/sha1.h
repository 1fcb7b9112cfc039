#pragma once

#include <QCryptographicHash>

#include <array>
#include <string_view>

namespace corvala::tool {

// SHA-1 digests of messages held whole in memory, one after another. On a processor with the SHA
// instructions a message is hashed with them, about twice as fast as by Qt's portable code, which
// serves every other processor.
class Sha1 {
public:
    using Digest = std::array<unsigned char, 20>;

    Sha1();
    Sha1(const Sha1&) = delete;
    Sha1& operator=(const Sha1&) = delete;

    Digest digest(std::string_view message);

private:
    bool shaInstructions_;
    QCryptographicHash portable_;
};

}  // namespace corvala::tool
