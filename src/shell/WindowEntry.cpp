// The entry point of the window module, looked up by `kebario` when it opens its windows.
#include "shell/NuvraApp.h"

extern "C" __attribute__((visibility("default"))) int KebarioRunApplication(int argc, char** argv) {
    return RunApplication(argc, argv);
}
