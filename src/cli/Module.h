#pragma once

// The parts of the program that need more of Qt than the headless commands (the windows, the
// PDF export) are modules, loaded only by the command that needs them.

// The entry point `entry` of module `file`: beside the executable in a build, in lib/kebario
// beside bin/ when installed. Null, with a message on standard error, when it cannot be had;
// `what` names the module in that message ("window", "export").
void* LoadModuleEntry(const char* file, const char* entry, const char* what);
