/*
 * Loads the PostgreSQL client library at run time with dlopen and fills a LibPq table of function
 * pointers through dlsym, so the program links without it. Library makes the single attempt once
 * and keeps its outcome, success or failure. LoadLibPq hands out the table or the reason, and Pq
 * assumes an earlier LoadLibPq succeeded.
 */
#include "libpq_library.h"

#include <dlfcn.h>

#include <optional>

namespace corvala {

namespace {

struct Loaded {
    std::optional<LibPq> library;
    std::string error;
};

template <typename Function>
bool Find(void* handle, const char* name, Function& function, std::string& error)
{
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    // Only the first missing symbol is reported; later misses keep that message.
    if (!function && error.empty())
        error = std::string("libpq.so.5 lacks ") + name;
    return function != nullptr;
}

Loaded Load()
{
    Loaded loaded;
    // Kept for the rest of the run: the connections of the store live as long.
    void* handle = ::dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        loaded.error = std::string("the PostgreSQL client library cannot be loaded (") + (why ? why : "libpq.so.5") +
                       "); install the package libpq5";
        return loaded;
    }
    LibPq library{};
    bool found = true;
// Find stands left of &&, so every symbol is still looked up after a miss; found ends false if any
// one was absent.
#define CORVALA_FIND(name) found = Find(handle, #name, library.name, loaded.error) && found
    CORVALA_FIND(PQclear);
    CORVALA_FIND(PQconnectdbParams);
    CORVALA_FIND(PQconninfoFree);
    CORVALA_FIND(PQconninfoParse);
    CORVALA_FIND(PQerrorMessage);
    CORVALA_FIND(PQexec);
    CORVALA_FIND(PQexecParams);
    CORVALA_FIND(PQfinish);
    CORVALA_FIND(PQfreemem);
    CORVALA_FIND(PQgetisnull);
    CORVALA_FIND(PQgetlength);
    CORVALA_FIND(PQgetvalue);
    CORVALA_FIND(PQntuples);
    CORVALA_FIND(PQresultErrorField);
    CORVALA_FIND(PQresultErrorMessage);
    CORVALA_FIND(PQresultStatus);
    CORVALA_FIND(PQsetNoticeProcessor);
    CORVALA_FIND(PQstatus);
    CORVALA_FIND(PQtransactionStatus);
    CORVALA_FIND(PQunescapeBytea);
#undef CORVALA_FIND
    if (found)
        loaded.library = library;
    return loaded;
}

const Loaded& Library()
{
    // Built once, and thread-safe as a function-local static; a failed load is kept too, so later
    // calls do not retry it.
    static const Loaded loaded = Load();
    return loaded;
}

}  // namespace

const LibPq* LoadLibPq(std::string& error)
{
    const Loaded& loaded = Library();
    if (!loaded.library) {
        error = loaded.error;
        return nullptr;
    }
    return &*loaded.library;
}

const LibPq& Pq()
{
    // Dereferences without a check, so it must follow a LoadLibPq that returned the library.
    return *Library().library;
}

}  // namespace corvala
