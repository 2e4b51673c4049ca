// What the main window keeps between runs: placement, band states, the quinella form.
#include "data/NuvraDoc.h"
#include "data/SettingsStore.h"
#include "shell/MainFrame.h"
#include "shell/NamedObject.h"
#include "shell/RaceChoiceBar.h"
#include "shell/RaceInfoBar.h"

namespace {
constexpr const char* kSection = "Settings";
}

void CMainFrame::RestoreWindowState() {
    // While another program holds "Nuvra01" the desktop's own placement stays.
    if (!NamedObjectExists("/Nuvra01")) {
        const int left = settings_.GetInt(kSection, "left", 0);
        const int top = settings_.GetInt(kSection, "top", 0);
        const int right = settings_.GetInt(kSection, "right", 640);
        const int bottom = settings_.GetInt(kSection, "bottom", 460);
        // Applied as stored; Qt keeps a width or height below the minimum at the minimum.
        setGeometry(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
    }
    raceInfoShown_ = settings_.GetInt(kSection, "RaceInfo", 0) != 0;
    raceChoiceShown_ = settings_.GetInt(kSection, "RaceChoice", 1) != 0;
    ShowBand(raceInfoBar_, raceInfoShown_);
    ShowBand(raceChoiceBar_, raceChoiceShown_);
}

void CMainFrame::SaveWindowState() {
    // The normal rectangle, also for a maximised or minimised window.
    QRect r = (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
                  ? normalGeometry()
                  : geometry();
    if (!r.isValid()) r = geometry();
    settings_.SetInt(kSection, "left", r.left());
    settings_.SetInt(kSection, "top", r.top());
    settings_.SetInt(kSection, "right", r.left() + r.width());
    settings_.SetInt(kSection, "bottom", r.top() + r.height());
    settings_.SetInt(kSection, "RaceInfo", raceInfoShown_ ? 1 : 0);
    settings_.SetInt(kSection, "RaceChoice", raceChoiceShown_ ? 1 : 0);
    settings_.SetInt("OzView", "RenType", quinellaForm_);
}
