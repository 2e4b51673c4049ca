#pragma once
// What the tests of the user's store share: the file's bytes, a second program's connection
// to it, a child process that may drop its privileges, and the states' names.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "data/UserStore.h"

inline std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A connection of another program to a file.
class RawDb {
  public:
    explicit RawDb(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~RawDb() { sqlite3_close_v2(db_); }
    bool Exec(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    std::string Value(const std::string& sql) {
        std::string value;
        sqlite3_exec(
            db_, sql.c_str(),
            [](void* out, int, char** v, char**) {
                *static_cast<std::string*>(out) = v[0] ? v[0] : "";
                return 0;
            },
            &value, nullptr);
        return value;
    }

  private:
    sqlite3* db_ = nullptr;
};

// Runs `body` in a child process, as an unprivileged user when the test runs as root (whom
// file modes do not stop); what it printed, or nullopt when no such user can be taken.
inline std::optional<std::string> InChild(bool unprivileged,
                                          const std::function<std::string()>& body) {
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        const std::string text = body();
        if (::write(out[1], text.data(), text.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return std::nullopt;
    return text;
}

inline const char* StateName(StoreState state) {
    switch (state) {
        case StoreState::NotOpened:
            return "NotOpened";
        case StoreState::Ready:
            return "Ready";
        case StoreState::ReadOnly:
            return "ReadOnly";
        case StoreState::Unavailable:
            return "Unavailable";
    }
    return "?";
}
