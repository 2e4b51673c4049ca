/*
 * Loads a shared module found relative to the running executable, not the working directory, and
 * hands back the address of one symbol in it, or null.
 */
#include "cli/Module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

std::string ModulePath(const char* file) {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    // readlink adds no terminating zero, so the length comes from n.
    const std::string exe = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : "./x";
    const std::string dir = exe.substr(0, exe.rfind('/') + 1);
    const std::string beside = dir + file;
    if (::access(beside.c_str(), F_OK) == 0) return beside;
    // From /usr/bin/kebario, dir is "/usr/bin/" and this gives "/usr/bin/../lib/kebario/" plus the
    // file.
    return dir + "../lib/kebario/" + file;
}

}  // namespace

void* LoadModuleEntry(const char* file, const char* entry, const char* what) {
    const std::string module = ModulePath(file);
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "kebario: cannot load the %s module: %s\n", what, ::dlerror());
        return nullptr;
    }
    void* symbol = ::dlsym(handle, entry);
    if (!symbol) std::fprintf(stderr, "kebario: %s has no entry point\n", module.c_str());
    return symbol;
}
