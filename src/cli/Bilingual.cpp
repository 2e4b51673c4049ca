/*
 * Prints both texts to standard error, nine spaces aligning the second.
 */
#include "cli/Bilingual.h"

#include <cstdio>

void SayBilingual(const BilingualText& message) {
    std::fprintf(stderr, "kebario: %s\n         %s\n", message.japanese.c_str(),
                 message.english.c_str());
}
