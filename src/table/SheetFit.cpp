/*
 * Shrinks and centres the sheet's inked area on a page too small for it.
 */
#include "table/SheetFit.h"

#include <algorithm>

SheetPlacement FitSheet(double areaWidth, double areaHeight) {
    if (areaWidth <= 0 || areaHeight <= 0) return {};
    if (areaWidth >= kSheetWidth && areaHeight >= kSheetHeight) return {};
    const double inkWidth = kSheetWidth - kSheetLeft;
    const double inkHeight = kSheetHeight - kSheetTop;
    const double scale =
        std::min(areaWidth / (inkWidth + 2 * kSheetLeft), areaHeight / (inkHeight + 2 * kSheetTop));
    // The drawing's own scaled margin comes off the centring offset: an area of 2970 x 2100 gives
    // scale 0.75, left 780 - 75 = 705, top 0.
    return {scale, (areaWidth - inkWidth * scale) / 2 - kSheetLeft * scale,
            (areaHeight - inkHeight * scale) / 2 - kSheetTop * scale};
}
