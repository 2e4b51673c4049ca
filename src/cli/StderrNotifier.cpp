#include "cli/StderrNotifier.h"

#include <cstdio>
#include <string>

#include "data/NuvraDoc.h"
#include "qt/QtText.h"

void StderrNotifier::Notify(std::string_view sjisText, NotifyIcon) {
    if (muted_) return;
    std::string sjis;
    if (doc_ && !doc_->selectedVenueText.empty())
        sjis = doc_->selectedVenueText + " " + doc_->selectedRaceText + ": ";
    sjis += sjisText;
    std::string line = ToUtf8(FromSjis(sjis));
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "%s\n", line.c_str());
}
