#pragma once

#include <QColor>

#include "table/Rgb.h"

// The core's colour as Qt draws it.
inline QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}
