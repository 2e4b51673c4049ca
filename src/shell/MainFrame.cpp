#include "shell/MainFrame.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "document/NuvraDoc.h"
#include "qt/AppIdentity.h"
#include "qt/Pictures.h"
#include "qt/QtText.h"
#include "qt/UiThreadFills.h"
#include "settings/ArchivePlaces.h"
#include "settings/ArchiveSettings.h"
#include "shell/CommandIds.h"
#include "shell/GreyedPrompts.h"
#include "shell/RaceChoiceBar.h"
#include "shell/RaceInfoBar.h"
#include "shell/SupportAddress.h"
#include "table/NuvraView.h"

namespace {

// A key shown beside an entry chooses it as a click does: the menu closes first. Left to the
// shortcut, a digit set the mark with the menu still open, and the next click on a cell only
// closed it; a key of the window (Ctrl+Z) did nothing at all while the menu was open.
class MenuKeys : public QObject {
  public:
    explicit MenuKeys(QMenu* menu) : QObject(menu), menu_(menu) { menu->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != menu_ ||
            (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QAction* chosen = ActionOf(key);
        if (!chosen) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            key->accept();  // the key comes as a key press, not to the shortcut
            return true;
        }
        for (QWidget* w = menu_; qobject_cast<QMenu*>(w); w = w->parentWidget()) w->close();
        chosen->trigger();
        return true;
    }

  private:
    QAction* ActionOf(const QKeyEvent* key) const {
        const QKeySequence pressed(
            QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        for (QAction* a : menu_->actions())
            if (!a->isSeparator() && !a->menu() && a->isEnabled() && a->isVisible() &&
                a->shortcuts().contains(pressed))
                return a;
        return nullptr;
    }
    QMenu* menu_;
};

}  // namespace

CMainFrame::CMainFrame(CNuvraDoc& doc, SettingsStore& settings, QWidget* parent)
    : QMainWindow(parent), doc_(doc), settings_(settings) {
    InitPictureResources();
    setObjectName(QStringLiteral("mainFrame"));
    // The application's icon is the window's; a frame made without the application draws its
    // own.
    if (QGuiApplication::windowIcon().isNull())
        setWindowIcon(SvgIcon(QStringLiteral(":/icons/kebario.svg"), QSize(32, 32)));
    quinellaForm_ = static_cast<std::int16_t>(settings_.GetInt("OzView", "RenType", 1));
    reopenAtStart_ = ReopensAtStart(settings_);
    desktopDialogs_.SetPlaces([this] { return ArchivePlaces(settings_); });

    view_ = new CNuvraView(doc_, this);
    view_->setObjectName(QStringLiteral("nuvraView"));
    setCentralWidget(view_);
    view_->setFocus();  // the keyboard works the table first
    connect(view_, &CNuvraView::statusTextRequested, this, &CMainFrame::SetStatusText);
    connect(view_, &CNuvraView::contextMenuRequested, this, &CMainFrame::ShowTableMenu);
    connect(view_, &CNuvraView::currentRowChanged, this, &CMainFrame::FollowCurrentHorse);
    connect(view_, &CNuvraView::markMenuRequested, this, &CMainFrame::ShowMarkMenu);

    CreateActions();
    CreateMenus();
    FillRecentDaysMenu();
    ShowPromptsOfGreyedEntries(this);
    CreateBars();
    SetUpDayCommands();
    RestoreWindowState();
    previewPages_ = settings_.GetInt("Settings", "PreviewPages", 0);
    watchFiles_ = settings_.GetInt("Settings", "WatchFiles", 1) != 0;
    setAcceptDrops(true);
    UpdateCaption();
    UpdateCommandStates();
    doc_.AddView(&raceMemoView_);

    // The idle moment: the event loop is about to wait. Nothing done there posts an event, so an
    // idle program sleeps.
    if (auto* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CMainFrame::OnIdle);
}

CMainFrame::~CMainFrame() {
    // The document is not owned by the frame and may live on; left registered, it would go on
    // calling a view that is destroyed with the frame.
    doc_.RemoveView(&raceMemoView_);
    SaveWindowState();
    if (previewPages_ != 0) settings_.SetInt("Settings", "PreviewPages", previewPages_);
    // The analysis windows are children of the frame and go with it.
}

const RaceDay& CMainFrame::Day() const {
    return std::as_const(doc_).Day();
}

// Returns null for an id that has no row in Commands().
QAction* CMainFrame::Action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QAction* CMainFrame::MakeAction(const Command& command) {
    auto* action = new QAction(QString::fromUtf8(command.text), this);
    action->setObjectName(QLatin1String(command.objectName));
    action->setStatusTip(QString::fromUtf8(command.prompt));
    // A row without a tooltip of its own shows the support address from the settings, the one that
    // OnHomePage opens.
    action->setToolTip(command.tooltip ? QString::fromUtf8(command.tooltip)
                                       : SupportAddress(settings_));
    if (command.icon)
        action->setIcon(SvgIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(command.icon)),
                                QSize(16, 15)));
    // One row may name several keys, parted by a semicolon and a space: "F5; Ctrl+R" gives two
    // sequences, and either one triggers the action.
    if (command.shortcut) {
        QList<QKeySequence> keys;
        for (const QString& key : QString::fromLatin1(command.shortcut).split(QStringLiteral("; ")))
            keys.append(QKeySequence(key, QKeySequence::PortableText));
        action->setShortcuts(keys);
    }
    // The table's keys (digits, letters) must not fire while another control has the focus.
    for (const Placement& at : command.at)
        if (at.place == Place::TableKeys)
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setCheckable(command.ticked != nullptr);
    // Connected to triggered and not to toggled: when UpdateCommandStates refreshes a tick,
    // setChecked emits toggled but not triggered, so no command runs by itself.
    connect(action, &QAction::triggered, this, command.run);
    actions_[command.id] = action;
    return action;
}

void CMainFrame::CreateActions() {
    for (const Command& command : Commands()) MakeAction(command);
}

QMenu* CMainFrame::MakeMenu(const MenuSpec& spec, QWidget* parent) {
    auto* menu = spec.title ? new QMenu(QString::fromUtf8(spec.title), parent) : new QMenu(parent);
    menu->setObjectName(QString::fromLatin1(spec.objectName));
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    new MenuKeys(menu);
    return menu;
}

QMenu* CMainFrame::Menu(Place place) const {
    auto it = menus_.find(place);
    return it == menus_.end() ? nullptr : it->second;
}

// Gathers the place's commands, submenus and captions, sorts them by position and adds them to the
// target. The tens of a position form its group, and a separator is put between groups. The
// actions and the submenus must have been made before.
void CMainFrame::FillPlace(QWidget* target, Place place) {
    struct Entry {
        int position;
        QAction* action;
    };
    std::vector<Entry> entries;
    for (const Command& command : Commands())
        for (const Placement& at : command.at)
            if (at.place == place) entries.push_back({at.position, Action(command.id)});
    // Menu() is used here without a null check, so a menu placed inside another must already be in
    // menus_.
    for (const MenuSpec& spec : Menus())
        if (spec.at.place == place)
            entries.push_back({spec.at.position, Menu(spec.place)->menuAction()});
    // Captions are disabled actions that serve as text only; they belong to the target, while
    // command actions belong to the frame and can appear in several places.
    for (const CaptionEntry& caption : Captions()) {
        if (caption.at.place != place) continue;
        auto* action = new QAction(QString::fromUtf8(caption.text), target);
        action->setObjectName(QString::fromLatin1(caption.objectName));
        action->setEnabled(false);
        entries.push_back({caption.at.position, action});
    }
    // Stable, so entries with equal positions keep the order of gathering: commands, then
    // submenus, then captions.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.position < b.position; });
    int group = -1;
    for (const Entry& entry : entries) {
        // Positions 11, 12 and 21 give groups 1, 1 and 2, so one separator is added, before 21.
        // The start value -1 keeps a separator from coming first.
        if (group >= 0 && entry.position / 10 != group) {
            auto* separator = new QAction(target);
            separator->setSeparator(true);
            target->addAction(separator);
        }
        group = entry.position / 10;
        target->addAction(entry.action);
    }
}

void CMainFrame::LendKeys(QWidget* window) {
    // An analysis window is a window of its own, where the frame's window keys do not reach;
    // the table's keys stay with the table.
    for (const Command& command : Commands()) {
        if (!command.shortcut) continue;
        const bool tableKey =
            std::any_of(std::begin(command.at), std::end(command.at),
                        [](const Placement& at) { return at.place == Place::TableKeys; });
        if (!tableKey) window->addAction(Action(command.id));
    }
}

void CMainFrame::CreateMenus() {
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    // The development window's menu is made with that window.
    for (const MenuSpec& spec : Menus()) {
        if (spec.place == Place::DevelopmentMenu) continue;
        // A submenu's row must come after the row of the menu that holds it: until that one is in
        // menus_, Menu() returns null and the submenu would get no parent.
        QWidget* parent = spec.at.place == Place::MenuBar ? menuBar()
                          : spec.at.place == Place::None  ? static_cast<QWidget*>(this)
                                                          : Menu(spec.at.place);
        menus_[spec.place] = MakeMenu(spec, parent);
    }
    FillPlace(menuBar(), Place::MenuBar);
    // A second pass, so that every submenu exists before its parent is filled. The development
    // menu is not in menus_ and is passed over here; CreateDevelopmentWindow fills it.
    for (const MenuSpec& spec : Menus())
        if (QMenu* menu = Menu(spec.place)) FillPlace(menu, spec.place);
    FillPlace(this, Place::Window);
    // The shortcut context set in MakeAction counts from the widget that holds the action, so
    // adding these to view_ lets their keys work while the table has the focus.
    FillPlace(view_, Place::TableKeys);
}

void CMainFrame::CreateBars() {
    toolBar_ = new QToolBar(QString(), this);
    DrawToolBarOnUiThread(toolBar_);
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setIconSize(QSize(16, 15));
    toolBar_->setMovable(true);
    toolBar_->setFloatable(false);
    toolBar_->setAllowedAreas(Qt::TopToolBarArea);
    toolBar_->setMinimumHeight(20);
    FillPlace(toolBar_, Place::ToolBar);
    addToolBar(Qt::TopToolBarArea, toolBar_);

    // Each band in a row of its own.
    raceChoiceBar_ = new CRaceChoiceBar(this);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, raceChoiceBar_);
    raceInfoBar_ = new CRaceInfoBar(this);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, raceInfoBar_);

    // A choice confirmed in a list (the drop-down has closed) takes effect at once; the idle
    // check catches the selection changes of next and previous race.
    connect(raceChoiceBar_->VenueList(), &QComboBox::activated, this, &CMainFrame::CheckVenueList);
    connect(raceChoiceBar_->RaceList(), &QComboBox::activated, this, &CMainFrame::CheckRaceList);
    connect(raceInfoBar_->ColumnSetBox(), &QComboBox::activated, this,
            &CMainFrame::OnColumnSetChosen);
    FillColumnSetBox();

    statusBar()->setObjectName(QStringLiteral("statusBar"));
    readyLabel_ = new QLabel(QStringLiteral("ﾚﾃﾞｨ"), this);
    readyLabel_->setObjectName(QStringLiteral("readyLabel"));
    statusBar()->addWidget(readyLabel_, 1);
    // Beside the prompts, which the pointer replaces: it stays until the next reading or load.
    reloadLabel_ = new QLabel(this);
    reloadLabel_->setObjectName(QStringLiteral("reloadLabel"));
    // A long text is cut rather than widening the window; the whole is under the pointer.
    reloadLabel_->setMinimumWidth(1);
    statusBar()->addPermanentWidget(reloadLabel_);
}

// Gives the table row, not the menu, so that CreateDevelopmentWindow can build its menu from it at
// a time when Menu() would return null.
const MenuSpec& CMainFrame::MenuOf(Place place) {
    for (const MenuSpec& spec : Menus())
        if (spec.place == place) return spec;
    std::abort();  // every place with commands has its menu row
}

QMenu* CMainFrame::createPopupMenu() {
    // The bands are shown and hidden through their own commands only.
    return nullptr;
}

void CMainFrame::SetStatusText(const QString& text) {
    if (!text.isEmpty()) statusBar()->showMessage(text);
}

void CMainFrame::UpdateCaption() {
    // Compared as bytes: the idle pass runs often and converts only on a change.
    if (captionShown_ && doc_.GetTitle() == captionTitle_) return;
    captionTitle_ = doc_.GetTitle();
    captionShown_ = true;
    setWindowTitle(FromSjis(captionTitle_) + QStringLiteral(" - ") + WindowCaption());
}

bool CMainFrame::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) doc_.ReloadNotes();
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        // Once this paint has finished.
        if (indexAfterPainted_)
            QTimer::singleShot(0, this, [this] {
                if (indexAfterPainted_) UpdateArchiveIndex();
            });
    }
    return QMainWindow::event(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    // Only the first URL is judged, by the same test that dropEvent repeats; a web link is not
    // accepted.
    if (data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    const std::string native = NativeFromLocalUrl(urls.first());
    if (!ImportDroppedCsv(native)) OpenDay(native);
}
