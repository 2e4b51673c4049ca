#pragma once

struct CommandLine;

// Runs a headless command (every command but the window) and returns the exit status.
int RunHeadless(const CommandLine& line);
