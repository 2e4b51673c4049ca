#pragma once

#include <cstdint>

// A colour as the table and the sheets use it: red, green, blue, 0 to 255 each.
struct Rgb {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    friend constexpr bool operator==(Rgb a, Rgb b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    }
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

// The colour of a bracket's box. Bracket 2 is black and would vanish on the black cell, so it
// carries a white outline.
struct BracketStyle {
    Rgb fill;
    bool whiteOutline = false;
};

// Brackets 1 to 8; any other value (the missing marker included) is drawn as bracket 8.
constexpr BracketStyle BracketColour(int bracket) {
    switch (bracket) {
        case 1:
            return {{255, 255, 255}, false};
        case 2:
            return {{0, 0, 0}, true};
        case 3:
            return {{255, 0, 0}, false};
        case 4:
            return {{0, 0, 255}, false};
        case 5:
            return {{255, 255, 0}, false};
        case 6:
            return {{0, 255, 0}, false};
        case 7:
            return {{255, 128, 0}, false};
        default:
            return {{255, 0, 255}, false};
    }
}
