#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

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

// Where an analysis window's frame of the given size opens at first: beside the main window's
// frame, level with the table's top, right of it when that is on the screen, else left of it,
// below the windows already taken there when they leave room; when neither side has room, below
// the frame, else over the table's lower right part (never above its top), right-aligned with
// the table or left of the windows taken there. Never over another taken window while a free
// place is left, and always on the screen.
QPoint PlaceBesideTable(QSize frame, const QRect& mainFrame, const QRect& table,
                        const QRect& screen, const QList<QRect>& taken);

// Where a remembered frame of the given size opens again: as stored while its title bar is on a
// screen and it fits there, otherwise moved onto the nearest screen (as PlaceOnScreens).
QPoint PlaceRemembered(QPoint stored, QSize frame, const QList<QRect>& availableScreens,
                       int titleBarHeight);
