/*
 * Looks up libarchive's functions at run time and hands out one shared table of them, complete or
 * not at all.
 */
#include "data/ArchiveLibrary.h"

#include <dlfcn.h>

namespace {

ArchiveLibrary Load() {
    ArchiveLibrary library;
    void* handle = dlopen("libarchive.so.13", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return library;
    bool complete = true;
#define KEBARIO_ARCHIVE_LOOK_UP(name)                                                              \
    library.name = reinterpret_cast<decltype(&::archive_##name)>(dlsym(handle, "archive_" #name)); \
    complete = complete && library.name;
    KEBARIO_ARCHIVE_FUNCTIONS(KEBARIO_ARCHIVE_LOOK_UP)
#undef KEBARIO_ARCHIVE_LOOK_UP
    // The handle stays open: the functions are used until the program ends.
    return complete ? library : ArchiveLibrary{};
}

}  // namespace

const ArchiveLibrary* LibArchive() {
    // Load() runs once, on the first call; a failure is kept as well and not retried.
    static const ArchiveLibrary library = Load();
    // One pointer answers for all, since Load() returns either a full table or an empty one.
    return library.read_new ? &library : nullptr;
}
