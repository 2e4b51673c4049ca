#pragma once

class QMenu;
class QWidget;

// A menu shows no status-bar prompt for a greyed entry; the program shows it for those too.
// Puts the prompt of a greyed entry under the pointer into `window`'s status bar, as Qt does for
// the others. Watches every menu that is a child of `window` when this is called.
void ShowPromptsOfGreyedEntries(QWidget* window);
