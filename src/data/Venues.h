#pragma once

#include <string>

// The venues by their plain code 1..10: "東京" for 5 (UTF-8); null for any other code.
const char* VenueName(int code);
// The venue list's text of a code, "05:東京" (UTF-8); "" for a code without a name.
std::string VenueText(int code);
