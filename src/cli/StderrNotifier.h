#pragma once

#include <string>
#include <string_view>

#include "data/Notifier.h"

class CNuvraDoc;

// The message boxes of a headless run: one UTF-8 line each on standard error. Once the day
// is loaded, a message names the race it is about ("05:東京 3R: ListError").
class StderrNotifier : public Notifier {
  public:
    void NameRacesOf(const CNuvraDoc* doc) { doc_ = doc; }
    void Mute(bool mute) { muted_ = mute; }
    // Among several days, a message names the day too ("2026-12-19 05:東京 3R: ...").
    void NameDay(std::string date) { date_ = std::move(date); }

    void Notify(std::string_view sjisText, NotifyIcon) override;

  private:
    const CNuvraDoc* doc_ = nullptr;
    bool muted_ = false;
    std::string date_;
};
