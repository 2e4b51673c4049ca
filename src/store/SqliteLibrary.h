#pragma once

#include <sqlite3.h>

// The functions of libsqlite3 the program calls.
#define KEBARIO_SQLITE_FUNCTIONS(X)                                                               \
    X(bind_int)                                                                                   \
    X(bind_int64)                                                                                 \
    X(bind_double)                                                                                \
    X(bind_null)                                                                                  \
    X(bind_text)                                                                                  \
    X(busy_timeout)                                                                               \
    X(clear_bindings)                                                                             \
    X(close_v2) X(column_bytes) X(column_count) X(column_double) X(column_int) X(column_int64)    \
        X(column_name) X(column_text) X(column_type) X(db_config) X(errmsg) X(exec)               \
            X(extended_errcode) X(extended_result_codes) X(finalize) X(get_autocommit) X(open_v2) \
                X(prepare_v2) X(reset) X(sleep) X(step) X(system_errno) X(wal_checkpoint_v2)      \
                    X(wal_hook) X(create_function_v2) X(result_text) X(result_value)              \
                        X(value_bytes) X(value_text) X(value_type)

// libsqlite3, loaded when a database (the user's store, the season database) is first opened
// rather than when the program starts: a window that shows no day, and every headless command
// but those of the notes and the season, start without it. Both databases open through it.
struct SqliteLibrary {
#define KEBARIO_SQLITE_POINTER(name) decltype(&::sqlite3_##name) name = nullptr;
    KEBARIO_SQLITE_FUNCTIONS(KEBARIO_SQLITE_POINTER)
#undef KEBARIO_SQLITE_POINTER
};

// The loaded library, or null when it cannot be loaded (then no store opens).
const SqliteLibrary* Sqlite();
