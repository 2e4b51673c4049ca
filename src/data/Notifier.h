#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class NotifyIcon { Exclamation, Information, Error };

// The message boxes the document shows. Texts are Shift-JIS.
class Notifier {
  public:
    virtual ~Notifier() = default;
    virtual void Notify(std::string_view sjisText, NotifyIcon icon) = 0;
};

// Keeps every message; for tests and headless runs.
class RecordingNotifier : public Notifier {
  public:
    void Notify(std::string_view sjisText, NotifyIcon icon) override {
        messages.emplace_back(sjisText);
        icons.push_back(icon);
    }
    std::vector<std::string> messages;
    std::vector<NotifyIcon> icons;
};
