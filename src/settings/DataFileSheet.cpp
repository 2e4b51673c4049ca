/*
 * Runs the modal settings sheet on its own copy of the setup and returns that copy as the answer.
 * Both pages work on the copy, so the caller's setup stays unchanged until it applies the answer.
 * Page 1 is built with the sheet, page 2 when its tab is first chosen. Closing by OK or Cancel
 * goes through done, which lets the pages write back before Ask compares and returns the setup.
 */
#include "settings/DataFileSheet.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "qt/FontSetup.h"
#include "settings/DlgLoadProp1.h"
#include "settings/DlgLoadProp2.h"

std::optional<CDataFileSheet::Answer> CDataFileSheet::Ask(QWidget* parent,
                                                          const DataFileSetup& current,
                                                          Notifier& notifier,
                                                          FileDialogs& dialogs) {
    CDataFileSheet sheet(current, notifier, dialogs, parent);
    const bool accepted = sheet.exec() == QDialog::Accepted;
    // Cancel gives no answer only if the setup is unchanged. The candidate paths set by the
    // constructor count as a change too, if they differed from the stored ones.
    if (!accepted && sheet.setup_ == current) return std::nullopt;
    return Answer{accepted, sheet.setup_};
}

CDataFileSheet::CDataFileSheet(const DataFileSetup& current, Notifier& notifier,
                               FileDialogs& dialogs, QWidget* parent)
    : QDialog(parent), setup_(current), notifier_(notifier), dialogs_(dialogs) {
    setObjectName(QStringLiteral("dataFileSheet"));
    setWindowTitle(QStringLiteral("Nuvraﾃﾞｰﾀﾌｧｲﾙの設定"));
    setFont(DialogFont());
    setModal(true);

    // Page 2 starts from the stored paths even if it is never shown.
    for (PathSlot slot : {PathSlot::Oz, PathSlot::Zea, PathSlot::Ba})
        setup_.candidatePaths[slot] = setup_.dataPaths[slot];

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    page1_ = new CDlgLoadProp1(setup_, notifier_, dialogs_);
    tabs_->addTab(page1_, QStringLiteral("ﾌｧｲﾙ設定１"));
    // An empty holder stands in for page 2. Its minimum size gives the tab its full room from the
    // start, so the sheet need not grow when the page is built.
    page2Holder_ = new QWidget;
    page2Holder_->setMinimumSize(CDataFilePage::PageSize(font()));
    auto* holderLayout = new QVBoxLayout(page2Holder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    tabs_->addTab(page2Holder_, QStringLiteral("ﾌｧｲﾙ設定２"));
    connect(tabs_, &QTabWidget::currentChanged, this, &CDataFileSheet::OnTabChosen);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
    // The sheet takes the size its layout asks for and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CDataFileSheet::~CDataFileSheet() = default;

void CDataFileSheet::OnTabChosen(int index) {
    // Page 2 is built once and then kept, so what was typed there survives a change of tabs.
    if (index != 1 || page2_) return;
    // The runner path is passed as a function, not a value: it can still change on page 1 after
    // page 2 has been built.
    page2_ = new CDlgLoadProp2(
        setup_, notifier_, dialogs_, [this] { return page1_->RunnerPath(); }, page2Holder_);
    page2Holder_->layout()->addWidget(page2_);
    page2_->show();
}

bool CDataFileSheet::event(QEvent* event) {
    // Back from a file dialog or another window: show what changed in the stored paths.
    if (event->type() == QEvent::WindowActivate && page2_ && page2_->isVisible())
        page2_->ReloadChangedStoredPaths();
    return QDialog::event(event);
}

void CDataFileSheet::done(int result) {
    // QDialog's accept and reject both end here, so Cancel writes back as well. The flag is set
    // before the calls, so that a second done, even one arriving during them, does not write
    // twice. Page 2 is skipped if it was never built.
    if (!writtenBack_) {
        writtenBack_ = true;
        page1_->WriteBack();
        if (page2_) page2_->WriteBack();
    }
    // Comes last because it ends exec, after which Ask reads the setup.
    QDialog::done(result);
}
