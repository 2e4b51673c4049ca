/*
 * Turns each message into one UTF-8 line on standard error, or drops it while muted. The prefix is
 * joined in Shift-JIS first, so a single conversion covers the whole line.
 */
#include "cli/StderrNotifier.h"

#include <cstdio>
#include <string>

#include "document/NuvraDoc.h"
#include "qt/QtText.h"

void StderrNotifier::Notify(std::string_view sjisText, NotifyIcon) {
    if (muted_) return;
    std::string sjis = date_.empty() ? "" : date_ + " ";
    if (doc_ && !doc_->SelectedVenueText().empty())
        sjis = doc_->SelectedVenueText() + " " + doc_->SelectedRaceText() + ": ";
    sjis += sjisText;
    std::string line = ToUtf8(FromSjis(sjis));
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "%s\n", line.c_str());
}
