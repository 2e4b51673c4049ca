/*
 * Runs headless first; a negative status leads on to the windowed program.
 */
#include "shell/Headless.h"
#include "shell/NuvraApp.h"

int main(int argc, char** argv) {
    int status = RunHeadless(argc, argv);
    if (status >= 0) return status;
    return RunApplication(argc, argv);
}
