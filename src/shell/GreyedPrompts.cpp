/*
 * Sends a disabled menu entry's status tip to the window as the pointer moves onto it, through one
 * event filter shared by the menus that exist under the window at the time of the call.
 */
#include "shell/GreyedPrompts.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusTipEvent>

namespace {

class GreyedPromptFilter : public QObject {
  public:
    explicit GreyedPromptFilter(QWidget* window) : QObject(window), window_(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseMove) return false;
        auto* menu = static_cast<QMenu*>(watched);
        QAction* action = menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // The pointer moves many times within one entry; only a change of entry goes further.
        if (action == last_) return false;
        last_ = action;
        // Enabled entries are Qt's own business.
        if (action && !action->isEnabled() && !action->isSeparator() &&
            !action->statusTip().isEmpty()) {
            QStatusTipEvent tip(action->statusTip());
            QApplication::sendEvent(window_, &tip);
        }
        // False in both cases, so the menu still handles the move itself.
        return false;
    }

  private:
    QWidget* window_;
    // Becomes null if the action is deleted, so no dangling address is kept.
    QPointer<QAction> last_;
};

}  // namespace

void ShowPromptsOfGreyedEntries(QWidget* window) {
    auto* filter = new GreyedPromptFilter(window);
    for (QMenu* menu : window->findChildren<QMenu*>()) menu->installEventFilter(filter);
}
