#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/NuvraDoc.h"
#include "data/Sjis.h"

// A temporary folder removed at the end of the test.
class TempDir {
  public:
    TempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "kebario-XXXXXX").string();
        path_ = ::mkdtemp(templ.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name, const std::string& content) const {
        std::string p = (path_ / name).string();
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    std::string Path(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// A view that counts the document's update calls.
struct CountingView : DocView {
    int updates = 0;
    void OnUpdate() override { ++updates; }
};

// A document with an in-memory store and a recorded notifier.
struct DocFixture {
    MemorySettingsStore store;
    RecordingNotifier notifier;
    CNuvraDoc doc{store, notifier};
};

inline std::string Sjis(const char* utf8) {
    return ToSjis(std::string_view(utf8));
}

// A line of `length` blanks with `text` written at column `at`.
inline std::string Put(std::string line, std::size_t at, std::string_view text) {
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
    return line;
}
