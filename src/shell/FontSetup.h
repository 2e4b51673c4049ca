#pragma once

// Maps the Windows face names that the drawing code asks for onto the IPA fonts.
// Call once, after the QGuiApplication exists and before anything is drawn.
void InstallFontSubstitutions();
