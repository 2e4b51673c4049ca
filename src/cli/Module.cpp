/*
 * Finds a module on disk, loads it and returns the address of one named entry point.
 * LoadModuleEntry takes the path from ModulePath, then goes through dlopen and dlsym; a failure of
 * either is told in both languages and comes back as null.
 */
#include "cli/Module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <string_view>

#include "cli/Bilingual.h"

namespace {

std::string ModulePath(const char* file) {
    char self[PATH_MAX];
    // readlink adds no terminating zero, so the string below is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string exe = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : "./x";
    // Keeps the final slash: /opt/k/bin/kebario gives /opt/k/bin/, and the installed path becomes
    // /opt/k/bin/../lib/kebario/ plus the file.
    const std::string dir = exe.substr(0, exe.rfind('/') + 1);
    const std::string beside = dir + file;
    if (::access(beside.c_str(), F_OK) == 0) return beside;
    return dir + "../lib/kebario/" + file;
}

}  // namespace

void* LoadModuleEntry(const char* file, const char* entry, const char* what) {
    const std::string module = ModulePath(file);
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Copied at once, because a later dl call may overwrite or clear the message.
        const std::string reason = ::dlerror();
        const std::string japanese = std::string_view(what) == "window" ? "ウィンドウ" : "PDF 出力";
        SayBilingual({japanese + "のﾓｼﾞｭｰﾙを読みこめません: " + reason,
                      std::string("cannot load the ") + what + " module: " + reason});
        return nullptr;
    }
    void* symbol = ::dlsym(handle, entry);
    if (!symbol) SayBilingual({module + " に入口がありません", module + " has no entry point"});
    // The handle stays open, as closing it could unload the code this address points to.
    return symbol;
}
