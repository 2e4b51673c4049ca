#pragma once

#include <QFont>

// Maps the Windows face names that the drawing code asks for onto the IPA fonts.
// Call once, after the QGuiApplication exists and before anything is drawn.
void InstallFontSubstitutions();

// The program's fonts, one accessor each: the only place their faces are named.
// The race table's fixed-pitch Gothic face, pixelHeight high (in the painter's units).
QFont TableFont(int pixelHeight);
// The dialog bars' face, 12 point.
QFont BandFont();
// The dialogs' face (about box, data-file pages), 9 point.
QFont DialogFont();
