/*
 * Loads libsqlite3 on the first call of Sqlite and keeps its function pointers, either the full
 * set or none.
 */
#include "store/SqliteLibrary.h"

#include <dlfcn.h>

namespace {

SqliteLibrary Load() {
    SqliteLibrary library;
    void* handle = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return library;
    bool complete = true;
#define KEBARIO_SQLITE_LOOK_UP(name)                                                               \
    library.name = reinterpret_cast<decltype(&::sqlite3_##name)>(dlsym(handle, "sqlite3_" #name)); \
    complete = complete && library.name;
    KEBARIO_SQLITE_FUNCTIONS(KEBARIO_SQLITE_LOOK_UP)
#undef KEBARIO_SQLITE_LOOK_UP
    // The handle stays open: the functions are used until the program ends.
    return complete ? library : SqliteLibrary{};
}

}  // namespace

const SqliteLibrary* Sqlite() {
    // Initialised once, even with several threads calling; a failed load is kept too and not tried
    // again.
    static const SqliteLibrary library = Load();
    // Load returns all pointers or none, so testing one is enough.
    return library.open_v2 ? &library : nullptr;
}
