#include "shell/MainFrame.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>

#include "document/NuvraDoc.h"
#include "qt/AppIdentity.h"
#include "qt/Pictures.h"
#include "qt/QtText.h"
#include "shell/CommandIds.h"
#include "shell/GreyedPrompts.h"
#include "shell/RaceChoiceBar.h"
#include "shell/RaceInfoBar.h"
#include "shell/SupportAddress.h"
#include "table/NuvraView.h"

CMainFrame::CMainFrame(CNuvraDoc& doc, SettingsStore& settings, QWidget* parent)
    : QMainWindow(parent), doc_(doc), settings_(settings) {
    InitPictureResources();
    setObjectName(QStringLiteral("mainFrame"));
    // The application's icon is the window's; a frame made without the application draws its
    // own.
    if (QGuiApplication::windowIcon().isNull())
        setWindowIcon(SvgIcon(QStringLiteral(":/icons/kebario.svg"), QSize(32, 32)));
    quinellaForm_ = static_cast<std::int16_t>(settings_.GetInt("OzView", "RenType", 1));

    view_ = new CNuvraView(doc_, this);
    view_->setObjectName(QStringLiteral("nuvraView"));
    setCentralWidget(view_);
    view_->setFocus();  // the keyboard works the table first
    connect(view_, &CNuvraView::statusTextRequested, this, &CMainFrame::SetStatusText);
    connect(view_, &CNuvraView::contextMenuRequested, this, &CMainFrame::ShowTableMenu);

    CreateActions();
    CreateMenus();
    ShowPromptsOfGreyedEntries(this);
    CreateBars();
    RestoreWindowState();
    previewPages_ = settings_.GetInt("Settings", "PreviewPages", 0);
    setAcceptDrops(true);
    UpdateCaption();
    UpdateCommandStates();

    // The idle moment: the event loop is about to wait. Nothing done there posts an event, so an
    // idle program sleeps.
    if (auto* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CMainFrame::OnIdle);
}

CMainFrame::~CMainFrame() {
    SaveWindowState();
    if (previewPages_ != 0) settings_.SetInt("Settings", "PreviewPages", previewPages_);
    // The analysis windows are children of the frame and go with it.
}

QAction* CMainFrame::Action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QAction* CMainFrame::MakeAction(const Command& command) {
    auto* action = new QAction(QString::fromUtf8(command.text), this);
    action->setObjectName(QLatin1String(command.objectName));
    action->setStatusTip(QString::fromUtf8(command.prompt));
    action->setToolTip(command.tooltip ? QString::fromUtf8(command.tooltip)
                                       : SupportAddress(settings_));
    if (command.icon)
        action->setIcon(SvgIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(command.icon)),
                                QSize(16, 15)));
    if (command.shortcut)
        action->setShortcut(
            QKeySequence(QLatin1String(command.shortcut), QKeySequence::PortableText));
    action->setCheckable(command.ticked != nullptr);
    actions_[command.id] = action;
    return action;
}

void CMainFrame::CreateActions() {
    for (const Command& command : Commands()) MakeAction(command);
    const std::pair<CommandId, void (CMainFrame::*)()> handlers[] = {
        {kIdLoad, &CMainFrame::OnLoad},
        {kIdCsvExport, &CMainFrame::OnCsvExport},
        {kIdPrintPreview, &CMainFrame::OnPrintPreview},
        {kIdPrinterSetup, &CMainFrame::OnPrinterSetup},
        {kIdPrint, &CMainFrame::OnPrint},
        {kIdCompositeSort, &CMainFrame::OnCompositeSort},
        {kIdOdds, &CMainFrame::OnOdds},
        {kIdDevelopment, &CMainFrame::OnDevelopment},
        {kIdColumns, &CMainFrame::OnColumns},
        {kIdDataSettings, &CMainFrame::OnDataSettings},
        {kIdRaceChoiceBar, &CMainFrame::OnToggleRaceChoice},
        {kIdRaceInfoBar, &CMainFrame::OnToggleRaceInfo},
        {kIdHomePage, &CMainFrame::OnHomePage},
        {kIdHelp, &CMainFrame::OnHelp},
        {kIdAbout, &CMainFrame::OnAbout},
        {kIdNextRace, &CMainFrame::OnNextRace},
        {kIdPreviousRace, &CMainFrame::OnPreviousRace},
        {kIdNewDocument, &CMainFrame::OnNewDocument},
    };
    for (auto [id, handler] : handlers) connect(Action(id), &QAction::triggered, this, handler);
    connect(Action(kIdExit), &QAction::triggered, this, &QWidget::close);
    connect(Action(kIdToolBar), &QAction::triggered, this, [this] {
        toolBar_->setHidden(!toolBar_->isHidden());
        UpdateCommandStates();
    });
    connect(Action(kIdStatusBar), &QAction::triggered, this, [this] {
        statusBar()->setHidden(!statusBar()->isHidden());
        UpdateCommandStates();
    });
    connect(Action(kIdQuinellaStandard), &QAction::triggered, this, [this] { OnQuinellaForm(0); });
    connect(Action(kIdQuinellaAll), &QAction::triggered, this, [this] { OnQuinellaForm(1); });
    // New document is reached by its key only, so the window itself carries it.
    addAction(Action(kIdNewDocument));
}

void CMainFrame::CreateMenus() {
    auto menu = [this](const QString& title, const char* name) {
        QMenu* m = menuBar()->addMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        connect(m, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
        return m;
    };
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    QMenu* file = menu(QStringLiteral("ﾌｧｲﾙ(&F)"), "fileMenu");
    file->addAction(Action(kIdLoad));
    file->addAction(Action(kIdCsvExport));
    file->addSeparator();
    file->addAction(Action(kIdPrintPreview));
    file->addAction(Action(kIdPrinterSetup));
    file->addAction(Action(kIdPrint));
    file->addSeparator();
    file->addAction(Action(kIdExit));

    QMenu* analysis = menu(QStringLiteral("分析"), "analysisMenu");
    analysis->addAction(Action(kIdCompositeSort));
    analysis->addAction(Action(kIdOdds));
    analysis->addAction(Action(kIdDevelopment));
    analysis->addSeparator();
    analysis->addAction(Action(kIdColumns));

    menu(QStringLiteral("設定"), "settingsMenu")->addAction(Action(kIdDataSettings));

    QMenu* show = menu(QStringLiteral("表示(&V)"), "viewMenu");
    show->addAction(Action(kIdToolBar));
    show->addAction(Action(kIdRaceChoiceBar));
    show->addAction(Action(kIdRaceInfoBar));
    show->addAction(Action(kIdStatusBar));
    show->addSeparator();
    QMenu* form = show->addMenu(QStringLiteral("ｵｯｽﾞ表示形式"));
    form->setObjectName(QStringLiteral("quinellaFormMenu"));
    connect(form, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    form->addAction(Action(kIdQuinellaStandard));
    form->addAction(Action(kIdQuinellaAll));

    QMenu* help = menu(QStringLiteral("ﾍﾙﾌﾟ(&H)"), "helpMenu");
    help->addAction(Action(kIdHomePage));
    help->addSeparator();
    help->addAction(Action(kIdHelp));
    help->addAction(Action(kIdAbout));

    // The table's context menu shares the commands; its first two entries only name the lists.
    tableMenu_ = new QMenu(this);
    tableMenu_->setObjectName(QStringLiteral("tableContextMenu"));
    connect(tableMenu_, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    for (auto [text, name] :
         {std::pair{"開催場所", "actionVenueCaption"}, std::pair{"ﾚｰｽ番号", "actionRaceCaption"}}) {
        QAction* caption = tableMenu_->addAction(QString::fromUtf8(text));
        caption->setObjectName(QString::fromLatin1(name));
        caption->setEnabled(false);
    }
    tableMenu_->addAction(Action(kIdNextRace));
    tableMenu_->addAction(Action(kIdPreviousRace));
    tableMenu_->addSeparator();
    tableMenu_->addAction(Action(kIdCompositeSort));
    tableMenu_->addSeparator();
    tableMenu_->addAction(Action(kIdOdds));
    tableMenu_->addAction(Action(kIdDevelopment));
    tableMenu_->addSeparator();
    tableMenu_->addAction(Action(kIdColumns));

    // The odds window's context menu, for that window to show.
    oddsMenu_ = new QMenu(this);
    oddsMenu_->setObjectName(QStringLiteral("oddsContextMenu"));
    connect(oddsMenu_, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    oddsMenu_->addAction(Action(kIdNextRace));
    oddsMenu_->addAction(Action(kIdPreviousRace));
    oddsMenu_->addSeparator();
    QMenu* oddsForm = oddsMenu_->addMenu(QStringLiteral("ｵｯｽﾞ表示形式"));
    oddsForm->setObjectName(QStringLiteral("oddsQuinellaFormMenu"));
    oddsForm->addAction(Action(kIdQuinellaStandard));
    oddsForm->addAction(Action(kIdQuinellaAll));
}

void CMainFrame::CreateBars() {
    toolBar_ = new QToolBar(QString(), this);
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setIconSize(QSize(16, 15));
    toolBar_->setMovable(true);
    toolBar_->setFloatable(false);
    toolBar_->setAllowedAreas(Qt::TopToolBarArea);
    toolBar_->setMinimumHeight(20);
    for (int id : std::initializer_list<int>{
             kIdLoad, 0, kIdPrint, kIdPrintPreview, 0, kIdCompositeSort, kIdDevelopment, kIdOdds,
             kIdColumns, 0, kIdPreviousRace, kIdNextRace, 0, kIdHelp, kIdHomePage}) {
        if (id == 0)
            toolBar_->addSeparator();
        else
            toolBar_->addAction(Action(id));
    }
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

    statusBar()->setObjectName(QStringLiteral("statusBar"));
    readyLabel_ = new QLabel(QStringLiteral("ﾚﾃﾞｨ"), this);
    readyLabel_->setObjectName(QStringLiteral("readyLabel"));
    statusBar()->addWidget(readyLabel_, 1);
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

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    OpenDay(NativeFromLocalUrl(urls.first()));
}
