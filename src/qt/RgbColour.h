#pragma once

#include <QColor>

#include "data/Rgb.h"

// The core's colour as Qt draws it.
inline QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}
