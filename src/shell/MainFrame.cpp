#include "shell/MainFrame.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>

#include "data/NuvraDoc.h"
#include "shell/CommandIds.h"
#include "shell/Pictures.h"
#include "shell/QtText.h"
#include "shell/RaceChoiceBar.h"
#include "shell/RaceInfoBar.h"
#include "shell/SupportAddress.h"
#include "table/NuvraView.h"

namespace {
const QString kWindowTitle = QStringLiteral("ケバリオ for Nuvra");
}

CMainFrame::CMainFrame(CNuvraDoc& doc, SettingsStore& settings, QWidget* parent)
    : QMainWindow(parent), doc_(doc), settings_(settings) {
    InitPictureResources();
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(SvgIcon(QStringLiteral(":/icons/kebario.svg"), QSize(32, 32)));
    quinellaForm_ = static_cast<std::int16_t>(settings_.GetInt("OzView", "RenType", 1));

    view_ = new CNuvraView(doc_, settings_, this);
    view_->setObjectName(QStringLiteral("nuvraView"));
    setCentralWidget(view_);
    connect(view_, &CNuvraView::statusTextRequested, this, &CMainFrame::SetStatusText);
    connect(view_, &CNuvraView::contextMenuRequested, this, &CMainFrame::ShowTableMenu);
    view_->SetUpdateHook([this] { RefreshAnalysisWindows(); });

    CreateActions();
    CreateMenus();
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
    view_->SetUpdateHook({});
    // The analysis windows are children of the frame and go with it.
}

QAction* CMainFrame::Action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QAction* CMainFrame::MakeAction(int id, const QString& text, const QString& prompt,
                                const QString& tip, const char* icon) {
    auto* action = new QAction(text, this);
    action->setObjectName(QStringLiteral("action%1").arg(id));
    action->setStatusTip(prompt);
    action->setToolTip(tip);
    if (icon)
        action->setIcon(
            SvgIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon)), QSize(16, 15)));
    actions_[id] = action;
    return action;
}

void CMainFrame::CreateActions() {
    auto bind = [this](QAction* action, void (CMainFrame::*handler)()) {
        connect(action, &QAction::triggered, this, handler);
    };
    bind(
        MakeAction(kIdLoad, QStringLiteral("Nuvraﾃﾞｰﾀの読みこみ..."),
                   QStringLiteral("Nuvraﾃﾞｰﾀﾌｧｲﾙをﾛｰﾄﾞします"), QStringLiteral("ﾃﾞｰﾀﾛｰﾄﾞ"), "load"),
        &CMainFrame::OnLoad);
    bind(MakeAction(kIdCsvExport, QStringLiteral("CSV形式で保存..."),
                    QStringLiteral("CSV形式でﾃﾞｰﾀﾌｧｲﾙを出力します"), QStringLiteral("CSV出力")),
         &CMainFrame::OnCsvExport);
    bind(MakeAction(kIdPrintPreview, QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ(&V)"),
                    QStringLiteral("印刷ｲﾒｰｼﾞを表示"), QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ"), "preview"),
         &CMainFrame::OnPrintPreview);
    bind(MakeAction(kIdPrinterSetup, QStringLiteral("ﾌﾟﾘﾝﾀ設定..."),
                    QStringLiteral("ﾌﾟﾘﾝﾀ/印刷ｵﾌﾟｼｮﾝの変更"), QStringLiteral("印刷設定")),
         &CMainFrame::OnPrinterSetup);
    QAction* print =
        MakeAction(kIdPrint, QStringLiteral("印刷(&P)..."), QStringLiteral("作業中のﾌｧｲﾙを印刷"),
                   QStringLiteral("印刷"), "print");
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    bind(print, &CMainFrame::OnPrint);
    QAction* exit = MakeAction(kIdExit, QStringLiteral("ケバリオの終了(&X)"),
                               QStringLiteral("ケバリオを終了します"), QStringLiteral("終了"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    bind(MakeAction(kIdCompositeSort, QStringLiteral("複合ｿｰﾄ..."),
                    QStringLiteral("ﾃﾞｰﾀの並びかえを行います"), QStringLiteral("並び替え"), "sort"),
         &CMainFrame::OnCompositeSort);
    bind(MakeAction(kIdOdds, QStringLiteral("オッズ表示..."), QStringLiteral("オッズの表示"),
                    QStringLiteral("オッズ"), "odds"),
         &CMainFrame::OnOdds);
    bind(MakeAction(kIdDevelopment, QStringLiteral("展開表示..."),
                    QStringLiteral("蹄ｺｰﾄﾞからの展開を表示します"), QStringLiteral("展開"),
                    "development"),
         &CMainFrame::OnDevelopment);
    bind(
        MakeAction(kIdColumns, QStringLiteral("項目変更..."),
                   QStringLiteral("分析項目の設定をします"), QStringLiteral("項目変更"), "columns"),
        &CMainFrame::OnColumns);
    bind(MakeAction(kIdDataSettings, QStringLiteral("Nuvraﾃﾞｰﾀﾌｧｲﾙ設定..."),
                    QStringLiteral("Nuvraﾃﾞｰﾀの読みこみ先を指定します"),
                    QStringLiteral("ﾃﾞｰﾀﾌｧｲﾙ設定")),
         &CMainFrame::OnDataSettings);

    QAction* toolBar = MakeAction(kIdToolBar, QStringLiteral("ﾂｰﾙ ﾊﾞｰ(&T)"),
                                  QStringLiteral("ﾂｰﾙ ﾊﾞｰの 表示/非表示"),
                                  QStringLiteral("ﾂｰﾙ ﾊﾞｰの表示切り替え"));
    toolBar->setCheckable(true);
    connect(toolBar, &QAction::triggered, this, [this] {
        toolBar_->setHidden(!toolBar_->isHidden());
        UpdateCommandStates();
    });
    QAction* raceChoice = MakeAction(kIdRaceChoiceBar, QStringLiteral("ﾚｰｽ選択ﾊﾞｰ"),
                                     QStringLiteral("ﾚｰｽ選択の 表示/非表示"),
                                     QStringLiteral("ﾚｰｽ選択の表示切り替え"));
    raceChoice->setCheckable(true);
    bind(raceChoice, &CMainFrame::OnToggleRaceChoice);
    QAction* raceInfo = MakeAction(kIdRaceInfoBar, QStringLiteral("ﾚｰｽ情報ﾊﾞｰ"),
                                   QStringLiteral("ﾚｰｽ情報の 表示/非表示"),
                                   QStringLiteral("ﾚｰｽ情報の表示切り替え"));
    raceInfo->setCheckable(true);
    bind(raceInfo, &CMainFrame::OnToggleRaceInfo);
    QAction* status = MakeAction(kIdStatusBar, QStringLiteral("ｽﾃｰﾀｽ ﾊﾞｰ(&S)"),
                                 QStringLiteral("ｽﾃｰﾀｽ ﾊﾞｰの 表示/非表示"),
                                 QStringLiteral("ｽﾃｰﾀｽ ﾊﾞｰの表示切り替え"));
    status->setCheckable(true);
    connect(status, &QAction::triggered, this, [this] {
        statusBar()->setHidden(!statusBar()->isHidden());
        UpdateCommandStates();
    });
    QAction* standard =
        MakeAction(kIdQuinellaStandard, QStringLiteral("標準"),
                   QStringLiteral("連勝ｵｯｽﾞ表示を標準にします"), QStringLiteral("標準表示"));
    standard->setCheckable(true);
    connect(standard, &QAction::triggered, this, [this] { OnQuinellaForm(0); });
    QAction* all = MakeAction(kIdQuinellaAll, QStringLiteral("全て表示"),
                              QStringLiteral("連勝ｵｯｽﾞ表示形式を軸馬番基準で全て表示します"),
                              QStringLiteral("全て表示"));
    all->setCheckable(true);
    connect(all, &QAction::triggered, this, [this] { OnQuinellaForm(1); });

    bind(MakeAction(kIdHomePage, QStringLiteral("NuvraのHPへ"),
                    QStringLiteral("NuvraのHPを開きます"), SupportAddress(settings_), "home"),
         &CMainFrame::OnHomePage);
    QAction* help = MakeAction(kIdHelp, QStringLiteral("ﾍﾙﾌﾟ"), QStringLiteral("ﾍﾙﾌﾟの参照"),
                               QStringLiteral("ﾍﾙﾌﾟ"), "help");
    help->setShortcut(QKeySequence(Qt::Key_F1));
    bind(help, &CMainFrame::OnHelp);
    bind(MakeAction(kIdAbout, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)..."),
                    QStringLiteral("ケバリオのﾊﾞｰｼﾞｮﾝ情報を表示します"),
                    QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報")),
         &CMainFrame::OnAbout);

    bind(MakeAction(kIdNextRace, QStringLiteral("次のレース"),
                    QStringLiteral("次のレースデータを表示します"), QStringLiteral("次のレース"),
                    "next"),
         &CMainFrame::OnNextRace);
    bind(MakeAction(kIdPreviousRace, QStringLiteral("前のレース"),
                    QStringLiteral("前のレースデータを表示します"), QStringLiteral("前のレース"),
                    "previous"),
         &CMainFrame::OnPreviousRace);

    // New document has no menu entry, only its key. Open and save are not offered: the
    // document keeps nothing in a file, and saving would only write an empty one.
    QAction* newDocument = MakeAction(kIdNewDocument, QStringLiteral("新規作成"), {}, {});
    newDocument->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    addAction(newDocument);
    bind(newDocument, &CMainFrame::OnNewDocument);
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
    setWindowTitle(FromSjis(captionTitle_) + QStringLiteral(" - ") + kWindowTitle);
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
    OpenDay(urls.first().toLocalFile());
}
