#pragma once

#include <QList>
#include <QPoint>
#include <optional>
#include <string>

class CToolWindow;
class QWidget;
class SettingsStore;

// Where an analysis window opens and what of its place is kept: "left" and "top" of its frame
// in its own section. At its first opening in a run it goes where the user last put it, brought
// onto the screens, or, with nothing stored, beside the table. At exit the place is written
// when the user put the window somewhere: one left where it opened beside the table opens
// beside it again next time, wherever the main window is then.
class ToolWindowPlace {
  public:
    ToolWindowPlace(SettingsStore& settings, const char* section);

    // Moves a window made now and not shown yet; others are the other analysis windows.
    void Open(CToolWindow& window, const QWidget& table, const QList<const QWidget*>& others);
    // Notes the place while the main window closes, with the window's frame still there.
    void NoteAtClose(const CToolWindow* window);
    // Writes the place at exit, the one noted at the close when the main window is closed.
    void Save(const CToolWindow* window, bool mainWindowClosed);

  private:
    SettingsStore& settings_;
    std::string section_;
    std::optional<QPoint> openedBeside_;
    std::optional<QPoint> atClose_;
};
