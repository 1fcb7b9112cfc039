#pragma once

#include "support/fuzz_input.h"

#include <string>
#include <string_view>

namespace corvala::fuzz {

// A skin input: the scheme.ini text as a block, then the bytes of the button image that every
// button key of the scheme may name as "button.bmp".
struct SkinFiles {
    static constexpr const char* ButtonImage = "button.bmp";

    std::string scheme;
    std::string buttonImage;

    static SkinFiles take(FuzzInput& input)
    {
        SkinFiles files;
        files.scheme = input.takeBlock();
        files.buttonImage = input.takeRest();
        return files;
    }

    std::string input() const
    {
        std::string bytes;
        AppendBlock(bytes, scheme);
        return bytes + buttonImage;
    }
};

}  // namespace corvala::fuzz
