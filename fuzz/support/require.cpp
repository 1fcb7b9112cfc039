/*
 * Prints the violated property to standard error and aborts the process; a true condition returns
 * at once.
 */
#include "require.h"

#include <cstdio>
#include <cstdlib>

namespace corvala::fuzz {

void Require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz property violated: %s\n", what);
    std::abort();
}

}  // namespace corvala::fuzz
