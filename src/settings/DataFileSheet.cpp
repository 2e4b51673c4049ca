#include "settings/DataFileSheet.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "document/NuvraDoc.h"
#include "qt/FontSetup.h"
#include "settings/DataFileNames.h"
#include "settings/DialogFileChooser.h"
#include "settings/DlgLoadProp1.h"
#include "settings/DlgLoadProp2.h"

CDataFileSheet::CDataFileSheet(CNuvraDoc& doc, FileChooser* chooser, QWidget* parent)
    : QDialog(parent), doc_(doc), chooser_(chooser) {
    if (!chooser_) {
        ownChooser_ = std::make_unique<DialogFileChooser>();
        chooser_ = ownChooser_.get();
    }
    setObjectName(QStringLiteral("dataFileSheet"));
    setWindowTitle(QStringLiteral("Nuvraﾃﾞｰﾀﾌｧｲﾙの設定"));
    setFont(DialogFont());
    setModal(true);

    // Page 2 starts from the stored paths even if it is never shown.
    for (PathSlot slot : {PathSlot::Oz, PathSlot::Zea, PathSlot::Ba})
        doc_.Day().candidatePaths[slot] = doc_.Day().dataPaths[slot];

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    page1_ = new CDlgLoadProp1(doc_, *chooser_);
    tabs_->addTab(page1_, QStringLiteral("ﾌｧｲﾙ設定１"));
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
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CDataFileSheet::~CDataFileSheet() = default;

void CDataFileSheet::OnTabChosen(int index) {
    if (index != 1 || page2_) return;
    page2_ = new CDlgLoadProp2(doc_, *chooser_, page2Holder_);
    page2Holder_->layout()->addWidget(page2_);
    page2_->show();
}

bool CDataFileSheet::event(QEvent* event) {
    // Back from a file dialog or another window: show what changed in the stored paths.
    if (event->type() == QEvent::WindowActivate && page2_ && page2_->isVisible())
        page2_->ReloadChangedFromDocument();
    return QDialog::event(event);
}

void CDataFileSheet::done(int result) {
    if (!writtenBack_) {
        writtenBack_ = true;
        page1_->WriteBack();
        if (page2_) page2_->WriteBack();
    }
    QDialog::done(result);
}

bool RunDataFileSheet(CNuvraDoc& doc, QWidget* parent, FileChooser* chooser) {
    CDataFileSheet sheet(doc, chooser, parent);
    if (sheet.exec() != QDialog::Accepted) return false;
    ApplyCandidatePaths(doc);
    return true;
}
