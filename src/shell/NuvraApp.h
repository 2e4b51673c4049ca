#pragma once

// Starts the windowed program; argv may name a runner file to open.
int RunApplication(int argc, char** argv);
