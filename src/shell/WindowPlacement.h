#pragma once

#include <QList>
#include <QRect>

// A window's frame rectangle as the settings store keeps it: its edges, right and bottom
// exclusive; the defaults are the first start's. Hand-edited values may be anything an int holds.
struct StoredPlacement {
    int left = 0;
    int top = 0;
    int right = 640;
    int bottom = 460;
};

// The frame rectangle to give the window: the stored one when its title bar is on a screen and
// it fits there, otherwise shrunk to the screen nearest to it and moved fully onto it. At least
// one title bar's height and 100 pixels of its top edge stay on an available screen. Crossed edges
// give the first start's size. With no screen at all the size is only bounded.
QRect PlaceOnScreens(const StoredPlacement& stored, const QList<QRect>& availableScreens,
                     int titleBarHeight);
