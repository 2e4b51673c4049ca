#pragma once

#include <string>
#include <string_view>

// The analysis forms (the tidy CSV, the season database) give their texts in Unicode's
// compatibility form NFKC, so that a program filtering on "3歳" or "オッズ" finds them:
// half-width katakana become full width (ｶﾞ becomes ガ), full-width Latin letters, digits and
// signs become ASCII, ① becomes 1. The display forms keep the file's own characters.

// The text in NFKC. ASCII comes back as it is, without a look at the tables; a byte that
// starts no UTF-8 character becomes U+FFFD.
std::string NfkcText(std::string_view utf8);
