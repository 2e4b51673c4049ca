#include <gtest/gtest.h>

#include "table/SheetFit.h"

namespace {

// What the sheet draws, in its own 0.1 mm, and where a placement puts it on the area.
struct Box {
    double left, top, right, bottom;
};
constexpr Box kInk{kSheetLeft, kSheetTop, kSheetWidth, kSheetHeight};

Box Placed(const SheetPlacement& p) {
    return {kInk.left * p.scale + p.left, kInk.top * p.scale + p.top, kInk.right * p.scale + p.left,
            kInk.bottom * p.scale + p.top};
}

struct Case {
    const char* paper;
    double width, height;  // the printable area, 0.1 mm
    double scale;
    Box ink;  // where the drawing lands
};

const Case kCases[] = {
    // Pages that hold the sheet print it as they always have.
    {"A4 portrait", 2100, 2970, 1, kInk},
    {"A4 portrait, a printer's 4.2 mm margins", 2016, 2886, 1, kInk},
    {"just the sheet", 1980, 2750, 1, kInk},
    {"Letter portrait", 2159, 2794, 1, kInk},
    {"A3 portrait, not enlarged", 2970, 4200, 1, kInk},
    {"no area", 0, 0, 1, kInk},
    // Landscape: the height bounds it; centred across, its margins above and below.
    {"A4 landscape", 2970, 2100, 0.75, {780, 37.5, 2190, 2062.5}},
    // Narrower paper: the width bounds it, its margins at the sides.
    {"A5 portrait", 1480, 2100, 0.711538, {71.154, 89.423, 1408.846, 2010.577}},
    {"B5 (JIS) portrait", 1820, 2570, 0.875, {87.5, 103.75, 1732.5, 2466.25}},
    {"a millimetre too narrow", 1970, 2970, 0.947115, {94.712, 206.394, 1875.288, 2763.606}},
    {"A4 landscape, a printer's 4.2 mm margins", 2886, 2016, 0.72, {766.2, 36, 2119.8, 1980}},
};

TEST(SheetFit, TrueSizeWhereItFitsOtherwiseShrunkAndCentred) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.paper);
        const SheetPlacement p = FitSheet(c.width, c.height);
        EXPECT_NEAR(p.scale, c.scale, 1e-6);
        EXPECT_EQ(p.TrueSize(), c.scale == 1);
        const Box ink = Placed(p);
        EXPECT_NEAR(ink.left, c.ink.left, 1e-3);
        EXPECT_NEAR(ink.top, c.ink.top, 1e-3);
        EXPECT_NEAR(ink.right, c.ink.right, 1e-3);
        EXPECT_NEAR(ink.bottom, c.ink.bottom, 1e-3);
        if (c.width <= 0) continue;
        // Nothing is cut, and a shrunk sheet keeps its proportions and sits in the middle.
        EXPECT_GE(ink.left, 0);
        EXPECT_GE(ink.top, 0);
        EXPECT_LE(ink.right, c.width);
        EXPECT_LE(ink.bottom, c.height);
        if (p.TrueSize()) continue;
        EXPECT_NEAR(ink.left, c.width - ink.right, 1e-6);
        EXPECT_NEAR(ink.top, c.height - ink.bottom, 1e-6);
        EXPECT_NEAR((ink.right - ink.left) / (ink.bottom - ink.top),
                    (kInk.right - kInk.left) / (kInk.bottom - kInk.top), 1e-9);
    }
}

}  // namespace
