/*
 * Describes the course index table as twelve fields and six tags. It lives in a function-local
 * static that is built on the first call, so every caller gets a reference to one shared instance.
 */
#include "index_schema.h"

namespace corvala {

const TableSchema& IndexSchema()
{
    using xbase::NotDeletedFilter;
    // C++ builds a function-local static once, even when the first calls come from several
    // threads.
    static const TableSchema schema{
        "index",
        {{"ID", 'N', 4, 0}, {"PARENTID", 'N', 4, 0}, {"INDEX", 'N', 4, 0}, {"TYPE", 'N', 2, 0},
         {"CLIPTYPE", 'N', 4, 0}, {"REEL", 'N', 2, 0}, {"TITLE", 'C', 40, 0}, {"TIMEIN", 'C', 11, 0},
         {"TIMEOUT", 'C', 11, 0}, {"WORDSIN", 'C', 75, 0}, {"WORDSOUT", 'C', 75, 0}, {"FILENAME", 'C', 40, 0}},
        // Only ID_INDEX shows deleted records too, as courses authored elsewhere have it.
        {{"ID", "ID", NotDeletedFilter},
         {"ID_INDEX", "ID+INDEX", ""},
         {"PARENTID", "PARENTID", NotDeletedFilter},
         {"PID_INDEX", "PARENTID+INDEX", NotDeletedFilter},
         {"TYPE_NDX", "TYPE+INDEX", NotDeletedFilter},
         {"CLIPTYPE", "CLIPTYPE", NotDeletedFilter}}};
    return schema;
}

}  // namespace corvala
