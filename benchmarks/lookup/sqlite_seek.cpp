// The same lookup in SQLite: opens the people database and finds one user name through its index.
// Prints the row found (0 for none).
//
//   sqlite_seek DATABASE NAME
#include <sqlite3.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATABASE NAME\n", argv[0]);
        return 2;
    }
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(argv[1], &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(database);
        return 2;
    }
    sqlite3_stmt* statement = nullptr;
    int status = sqlite3_prepare_v2(database, "SELECT id FROM people WHERE username = ?1 ORDER BY username LIMIT 1",
                                    -1, &statement, nullptr);
    long found = 0;
    if (status == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, argv[2], -1, SQLITE_STATIC);
        if ((status = sqlite3_step(statement)) == SQLITE_ROW)
            found = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close(database);
    std::printf("%ld\n", found);
    return status == SQLITE_ROW || status == SQLITE_DONE ? 0 : 2;
}
