#pragma once

#include <string>

// A message in both of the command line's languages, as --help speaks them; a window shows
// the Japanese text.
struct BilingualText {
    std::string japanese;
    std::string english;
    friend bool operator==(const BilingualText&, const BilingualText&) = default;
    bool empty() const { return japanese.empty() && english.empty(); }
};

// The two texts of a message fixed in the program (a command's missing words).
struct BilingualLiteral {
    const char* japanese = nullptr;
    const char* english = nullptr;
};
