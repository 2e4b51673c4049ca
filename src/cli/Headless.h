#pragma once

// Runs a headless command when the arguments ask for one (--races, --table, --help).
// Returns -1 when the arguments are not a headless command, else the exit status.
int RunHeadless(int argc, char** argv);
