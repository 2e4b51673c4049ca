/*
 * Lists the figures of the user's store and deletes the selected one. The constructor builds the
 * widgets and calls Fill, which reads the rows anew from the document. DeleteSelected has the
 * document remove the figure and then calls Fill again, so the rows follow the store. No record is
 * kept beside a row: the text in its first column is what names the figure to delete.
 */
#include "shell/DlgFigureList.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "document/NuvraDoc.h"
#include "qt/FontSetup.h"

CDlgFigureList::CDlgFigureList(CNuvraDoc& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
    setObjectName(QStringLiteral("figureListDialog"));
    setWindowTitle(QStringLiteral("自分の指数の一覧"));
    setFont(DialogFont());
    auto* layout = new QVBoxLayout(this);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("figureList"));
    list_->setHeaderLabels({QStringLiteral("指数名"), QStringLiteral("行数"),
                            QStringLiteral("小数"), QStringLiteral("読みこみ日時")});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setStretchLastSection(true);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(this);
    deleteButton_ = buttons->addButton(QStringLiteral("削除..."), QDialogButtonBox::ActionRole);
    deleteButton_->setObjectName(QStringLiteral("deleteFigureButton"));
    buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(deleteButton_, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(list_, &QTreeWidget::itemSelectionChanged, this,
            [this] { deleteButton_->setEnabled(!list_->selectedItems().isEmpty()); });
    Fill();
    resize(520, 300);
}

void CDlgFigureList::Fill() {
    list_->clear();
    for (const FigureInfo& figure : doc_.StoreFigures()) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, QString::fromStdString(figure.name));
        item->setText(1, QString::number(figure.rows));
        item->setText(2, QString::number(figure.decimals));
        item->setText(3, QString::fromStdString(figure.importedAt));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The widths are fitted before the placeholder row goes in, so its long text does not widen
    // the name column. The fourth column stretches by itself.
    for (int c = 0; c < 3; ++c) list_->resizeColumnToContents(c);
    if (list_->topLevelItemCount() == 0) {
        auto* none = new QTreeWidgetItem(list_);
        none->setText(0, QStringLiteral("（読みこんだ指数はありません）"));
        // Enabled but not selectable, so DeleteSelected cannot take this text for a figure's name.
        none->setFlags(Qt::ItemIsEnabled);
    }
    deleteButton_->setEnabled(false);
}

bool CDlgFigureList::DeleteSelected(bool confirm) {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return false;
    const QString name = selected.front()->text(0);
    // With confirm false the question is left out. No is the default button, so Enter alone
    // deletes nothing. Both values go into one arg call, so a "%2" inside a figure's name is not
    // replaced by the row count.
    if (confirm && QMessageBox::question(
                       this, windowTitle(),
                       QStringLiteral("「%1」とその値（%2行）をすべて削除します。よろしいですか？")
                           .arg(name, selected.front()->text(1)),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return false;
    // On failure the document's message is shown and the rows stay as they were.
    std::string error;
    if (!doc_.DeleteFigure(name.toStdString(), error)) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(error));
        return false;
    }
    Fill();
    return true;
}
