#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "cli/Headless.h"

namespace {

// The window module: beside the executable in a build, in lib/kebario beside bin/ when
// installed.
std::string WindowModulePath() {
    char self[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string exe = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string("./x");
    const std::string dir = exe.substr(0, exe.rfind('/') + 1);
    const std::string beside = dir + "kebario_window.so";
    if (::access(beside.c_str(), F_OK) == 0) return beside;
    return dir + "../lib/kebario/kebario_window.so";
}

}  // namespace

int main(int argc, char** argv) {
    int status = RunHeadless(argc, argv);
    if (status >= 0) return status;
    const std::string module = WindowModulePath();
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "kebario: cannot load the window module: %s\n", ::dlerror());
        return 1;
    }
    using Entry = int (*)(int, char**);
    auto run = reinterpret_cast<Entry>(::dlsym(handle, "KebarioRunApplication"));
    if (!run) {
        std::fprintf(stderr, "kebario: %s has no entry point\n", module.c_str());
        return 1;
    }
    return run(argc, argv);
}
