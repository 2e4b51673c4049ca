#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/Sjis.h"

enum class NotifyIcon { Exclamation, Information, Error };

// The message boxes the document shows. Texts are Shift-JIS.
class Notifier {
  public:
    virtual ~Notifier() = default;
    virtual void Notify(std::string_view sjisText, NotifyIcon icon) = 0;
    // A UTF-8 text, for one that names a file: a name need not fit in Shift-JIS. Boxes that
    // can show it as it is override this.
    virtual void NotifyUtf8(std::string_view utf8Text, NotifyIcon icon) {
        Notify(ToSjis(utf8Text), icon);
    }
};

// Keeps every message; for tests and headless runs.
class RecordingNotifier : public Notifier {
  public:
    void Notify(std::string_view sjisText, NotifyIcon icon) override {
        messages.emplace_back(sjisText);
        icons.push_back(icon);
    }
    void NotifyUtf8(std::string_view utf8Text, NotifyIcon icon) override {
        Notify(ToSjis(utf8Text), icon);
        utf8Messages.emplace_back(utf8Text);
    }
    std::vector<std::string> messages;
    std::vector<std::string> utf8Messages;  // those that came as UTF-8, as they came
    std::vector<NotifyIcon> icons;
};
