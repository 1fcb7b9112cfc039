/*
 * Converts text between the tables' fixed forms and the forms the server uses.
 */
#include "pg_text.h"

namespace corvala {

std::string ServerDate(const std::string& yyyymmdd)
{
    return yyyymmdd.substr(0, 4) + "-" + yyyymmdd.substr(4, 2) + "-" + yyyymmdd.substr(6, 2);
}

std::string PaddedTo(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.resize(width, ' ');
    return text;
}

}  // namespace corvala
