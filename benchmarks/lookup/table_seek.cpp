// One lookup as a program at a training centre makes it: opens a people table with its user-name
// tag and seeks one name. Prints the record found (0 for none).
//
//   table_seek TABLE NAME
#include "xbase/xbase.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace corvala::xbase;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TABLE NAME\n", argv[0]);
        return 2;
    }
    Code4 code;
    auto table = Data4::open(code, argv[1], {{"USERNAME", "USERNAME", NotDeletedFilter}});
    if (!table)
        return 2;
    (*table)->tagSelect((*table)->tag("USERNAME"));
    const bool found = (*table)->seek(argv[2]) == r4success;
    std::printf("%u\n", found ? (*table)->recNo() : 0U);
    return 0;
}
