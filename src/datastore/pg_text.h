#pragma once

#include <string>

namespace corvala {

// The date of YYYYMMDD text as the server writes dates ("2026-12-14").
std::string ServerDate(const std::string& yyyymmdd);

// The text padded with blanks to the width, as a character field of the tables reads back.
std::string PaddedTo(std::string text, std::size_t width);

}  // namespace corvala
