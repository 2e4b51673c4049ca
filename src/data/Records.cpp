/*
 * Builds a short race label: code 1011 gives "11R", and a single-digit 7 gives "7R".
 */
#include "data/Records.h"

#include <cstdio>

std::string RaceLabel(std::int32_t raceCode) {
    char digits[16];
    int n = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(raceCode));
    std::string label = n > 2 ? std::string(digits + n - 2, 2) : std::string(digits, n);
    label += 'R';
    return label;
}
