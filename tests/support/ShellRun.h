#pragma once

// Runs a program through the shell, as the command-line tests run kebario.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

struct Result {
    int status;  // the exit status; -1 when the program did not exit
    std::string out;
    std::string err;
};

// command: a shell command line whose standard error goes to errFile (or "" when the command
// line sends it elsewhere itself).
inline Result RunShell(const std::string& command, const std::string& errFile = "") {
    const std::string line = errFile.empty() ? command : command + " 2>'" + errFile + "'";
    Result r{};
    FILE* p = ::popen(line.c_str(), "r");
    if (!p) return {-1, {}, {}};
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!errFile.empty()) {
        std::ifstream in(errFile);
        std::stringstream ss;
        ss << in.rdbuf();
        r.err = ss.str();
    }
    return r;
}
