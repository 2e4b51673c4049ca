/*
 * RunHeadless ignores its arguments and returns -1 at once.
 */
#include "shell/Headless.h"

int RunHeadless(int, char**) { return -1; }
