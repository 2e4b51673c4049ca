#pragma once

#include <QFont>

// Maps the Windows face names that the drawing code asks for onto the IPA fonts, and makes the
// accessors below use the installed face directly (the Windows one where it is installed).
// Call once, after the QGuiApplication exists and before anything is drawn.
void InstallFontSubstitutions();

// The program's fonts, one accessor each: the only place their faces are named.
// The race table's fixed-pitch Gothic face, pixelHeight high (in the painter's units).
QFont TableFont(int pixelHeight);
// The race sheet's faces, pixelHeight high (in the painter's units): the fixed-pitch Gothic,
// normal or bold, and the Mincho.
QFont SheetGothicFont(int pixelHeight, bool bold);
QFont SheetMinchoFont(int pixelHeight);
// The odds and development windows' canvases: the fixed-pitch Gothic at 15 pixels (16 high, so
// a label fits a 17-pixel row and a box a 22-pixel cell), without antialiasing, so that the
// glyphs are solid in the exact colours.
QFont CanvasFont();
// The dialog bars' face, 12 point.
QFont BandFont();
// The dialogs' face (about box, data-file pages), 9 point.
QFont DialogFont();
