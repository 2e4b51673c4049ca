/*
 * Lets the user pick a printer, paper and orientation, and carries that choice to and from a
 * QPrinter. ChoiceOf reads a printer into a PrinterChoice, the dialog edits it, and ApplyChoice
 * writes it back. Inside the dialog the widgets hold the state and Choice reads it from them. A
 * new printer refills the papers through ShowPrinter, and ShowFit then works out the note on the
 * sheet's scale. The rows of paperList_ and the elements of papers_ must stay in the same order,
 * since Choice uses the row as an index.
 */
#include "shell/DlgPrinterSetup.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "qt/DialogUnits.h"
#include "qt/FontSetup.h"
#include "table/SheetFit.h"

namespace {

// The papers offered for a PDF file, or for a printer that names none, and their names.
const QPageSize::PageSizeId kStandardPapers[] = {
    QPageSize::A3,    QPageSize::A4,     QPageSize::A5,    QPageSize::JisB4,
    QPageSize::JisB5, QPageSize::Letter, QPageSize::Legal, QPageSize::Postcard,
};

// The label gives the size in whole millimetres, rounded: Letter, 215.9 by 279.4, reads "ﾚﾀｰ (216
// x 279 mm)".
QString PaperName(const QPageSize& size) {
    QString name;
    switch (size.id()) {
        case QPageSize::JisB4:
            name = QStringLiteral("B4 (JIS)");
            break;
        case QPageSize::JisB5:
            name = QStringLiteral("B5 (JIS)");
            break;
        case QPageSize::Letter:
            name = QStringLiteral("ﾚﾀｰ");
            break;
        case QPageSize::Legal:
            name = QStringLiteral("ﾘｰｶﾞﾙ");
            break;
        case QPageSize::Postcard:
            name = QStringLiteral("はがき");
            break;
        default:
            name = size.name();
    }
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return QStringLiteral("%1 (%2 x %3 mm)")
        .arg(name, QString::number(std::round(mm.width())),
             QString::number(std::round(mm.height())));
}

// Never empty: the standard papers stand in for a PDF file and for a printer that reports no
// papers, so the paper list has at least one row.
QList<QPageSize> PapersOf(const QString& printerName) {
    QList<QPageSize> papers;
    if (!printerName.isEmpty())
        papers = QPrinterInfo::printerInfo(printerName).supportedPageSizes();
    if (papers.isEmpty())
        for (QPageSize::PageSizeId id : kStandardPapers) papers.append(QPageSize(id));
    return papers;
}

QLabel* NewLabel(QWidget* parent, const QString& text, const QRect& box,
                 const char* name = nullptr) {
    auto* label = new QLabel(text, parent);
    if (name) label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(box);
    return label;
}

}  // namespace

// For any format but the native one printerName stays empty, which stands for a PDF file.
PrinterChoice ChoiceOf(const QPrinter& printer) {
    PrinterChoice choice;
    if (printer.outputFormat() == QPrinter::NativeFormat)
        choice.printerName = printer.printerName();
    choice.pageSize = printer.pageLayout().pageSize();
    choice.orientation = printer.pageLayout().orientation();
    return choice;
}

void ApplyChoice(QPrinter& printer, const PrinterChoice& choice) {
    if (choice.printerName.isEmpty()) {
        // Left as it is when already so: the file name the print dialog chose stays.
        if (printer.outputFormat() != QPrinter::PdfFormat)
            printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        // The printer is settled before the paper, orientation and margins below, so that these
        // are set on the printer that will be used.
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(choice.printerName);
    }
    printer.setPageSize(choice.pageSize);
    printer.setPageOrientation(choice.orientation);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

CDlgPrinterSetup::CDlgPrinterSetup(const PrinterChoice& current, QWidget* parent)
    : CDlgPrinterSetup(current, QPrinterInfo::availablePrinterNames(), parent) {}

CDlgPrinterSetup::CDlgPrinterSetup(const PrinterChoice& current, const QStringList& printers,
                                   QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("printerSetupDialog"));
    setWindowTitle(QStringLiteral("ﾌﾟﾘﾝﾀ設定"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    const QFont dialogFont = DialogFont();
    setFont(dialogFont);
    // Measured in the font the dialog itself uses, so the places below keep step with the size of
    // the text.
    const DialogUnitScale du(dialogFont);
    setFixedSize(du(0, 0, 260, 170).size());

    // The frames first, so that the controls lie above them.
    (new QGroupBox(QStringLiteral("ﾌﾟﾘﾝﾀ"), this))->setGeometry(du(7, 4, 246, 58));
    (new QGroupBox(QStringLiteral("用紙"), this))->setGeometry(du(7, 68, 152, 44));
    (new QGroupBox(QStringLiteral("印刷の向き"), this))->setGeometry(du(166, 68, 87, 44));

    QLabel* nameLabel = NewLabel(this, QStringLiteral("ﾌﾟﾘﾝﾀ名(&N):"), du(14, 19, 46, 8));
    printerList_ = new QComboBox(this);
    printerList_->setObjectName(QStringLiteral("printerList"));
    printerList_->setGeometry(du(62, 17, 184, 12));
    // The name is stored as the item's data as well, because Choice and findData go by the data.
    // The PDF entry has an empty string there, the same mark as an empty printerName.
    for (const QString& name : printers) printerList_->addItem(name, name);
    printerList_->addItem(QStringLiteral("PDFﾌｧｲﾙ"), QString());
    nameLabel->setBuddy(printerList_);
    NewLabel(this, QStringLiteral("種類:"), du(14, 35, 46, 8));
    printerKind_ = NewLabel(this, QString(), du(62, 35, 184, 8), "printerKind");
    NewLabel(this, QStringLiteral("場所:"), du(14, 47, 46, 8));
    printerPlace_ = NewLabel(this, QString(), du(62, 47, 184, 8), "printerPlace");

    QLabel* paperLabel = NewLabel(this, QStringLiteral("ｻｲｽﾞ(&Z):"), du(14, 86, 40, 8));
    paperList_ = new QComboBox(this);
    paperList_->setObjectName(QStringLiteral("paperList"));
    paperList_->setGeometry(du(54, 84, 98, 12));
    paperLabel->setBuddy(paperList_);

    portrait_ = new QRadioButton(QStringLiteral("縦(&O)"), this);
    portrait_->setObjectName(QStringLiteral("portraitButton"));
    portrait_->setGeometry(du(176, 82, 60, 10));
    landscape_ = new QRadioButton(QStringLiteral("横(&A)"), this);
    landscape_->setObjectName(QStringLiteral("landscapeButton"));
    landscape_->setGeometry(du(176, 96, 60, 10));

    fitNote_ = NewLabel(this, QString(), du(7, 118, 246, 24), "fitNote");
    fitNote_->setWordWrap(true);
    fitNote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(du(146, 149, 50, 14));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setGeometry(du(203, 149, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The present choice; a printer no longer there gives the first one.
    const int printer = printerList_->findData(current.printerName);
    // With no printers at all, row 0 is the PDF entry, so some row is chosen in every case.
    printerList_->setCurrentIndex(printer >= 0 ? printer : 0);
    // Called by hand, as no signal is connected yet. It fills papers_, which the loop below needs,
    // and leaves A4 or the first paper chosen in case the current paper is not among them.
    ShowPrinter();
    for (int i = 0; i < paperList_->count(); ++i)
        if (papers_[i].isEquivalentTo(current.pageSize)) paperList_->setCurrentIndex(i);
    (current.orientation == QPageLayout::Landscape ? landscape_ : portrait_)->setChecked(true);
    ShowFit();

    // Connected only now, so that setting the first values does not run these handlers. ShowFit
    // must follow ShowPrinter, which keeps the paper list's own signal quiet.
    connect(printerList_, &QComboBox::currentIndexChanged, this, [this] {
        ShowPrinter();
        ShowFit();
    });
    connect(paperList_, &QComboBox::currentIndexChanged, this, &CDlgPrinterSetup::ShowFit);
    // One button is enough: the two exclude each other, so choosing either one toggles portrait_.
    connect(portrait_, &QRadioButton::toggled, this, &CDlgPrinterSetup::ShowFit);
}

std::optional<PrinterChoice> CDlgPrinterSetup::Ask() {
    if (exec() != QDialog::Accepted) return std::nullopt;
    return Choice();
}

// Reads the widgets as they stand, also while the dialog is open. Without a valid paper row the
// page size stays at the A4 that PrinterChoice starts with.
PrinterChoice CDlgPrinterSetup::Choice() const {
    PrinterChoice choice;
    choice.printerName = printerList_->currentData().toString();
    const int paper = paperList_->currentIndex();
    if (paper >= 0 && paper < papers_.size()) choice.pageSize = papers_[paper];
    choice.orientation = landscape_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return choice;
}

// The printer's own papers; the paper chosen so far stays chosen when it has it, else A4.
void CDlgPrinterSetup::ShowPrinter() {
    const QString name = printerList_->currentData().toString();
    if (name.isEmpty()) {
        printerKind_->setText(QStringLiteral("PDF文書"));
        printerPlace_->setText(QStringLiteral("印刷の時にﾌｧｲﾙ名を指定します"));
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        printerKind_->setText(info.makeAndModel());
        printerPlace_->setText(info.location());
    }
    // Must be read before papers_ is replaced, as the paper list's row still belongs to the former
    // printer's papers. On the first call papers_ is empty and there is no earlier paper to keep.
    const std::optional<QPageSize> before =
        papers_.isEmpty() ? std::nullopt : std::optional(Choice().pageSize);
    papers_ = PapersOf(name);
    // Clearing and filling the list changes its current row, which would run ShowFit on a
    // half-filled list. The caller runs ShowFit once afterwards.
    const QSignalBlocker quiet(paperList_);
    paperList_->clear();
    int chosen = -1;
    for (int i = 0; i < papers_.size(); ++i) {
        paperList_->addItem(PaperName(papers_[i]));
        // The earlier paper wins wherever it stands. With A3, A4, A5 and A5 chosen before, row 1
        // is taken for A4 and then replaced by row 2; with A3 chosen before, row 0 is taken and A4
        // no longer counts. Papers are compared by size, not by name.
        if (before && papers_[i].isEquivalentTo(*before)) chosen = i;
        if (chosen < 0 && papers_[i].id() == QPageSize::A4) chosen = i;
    }
    // With neither the earlier paper nor A4 on offer chosen is still -1, and the first paper is
    // taken.
    paperList_->setCurrentIndex(std::max(chosen, 0));
}

void CDlgPrinterSetup::ShowFit() {
    const PrinterChoice choice = Choice();
    // The full rectangle already has the orientation in it: A4 landscape gives 297 by 210 mm,
    // passed to FitSheet in tenths of a millimetre as 2970 by 2100.
    const QSizeF mm = QPageLayout(choice.pageSize, choice.orientation, QMarginsF())
                          .fullRect(QPageLayout::Millimeter)
                          .size();
    const SheetPlacement fit = FitSheet(mm.width() * 10, mm.height() * 10);
    // The percentage is cut, not rounded: a scale of 0.708 reads 70%, and 0.999 reads 99% rather
    // than 100%.
    fitNote_->setText(fit.TrueSize()
                          ? QStringLiteral("新聞を実寸で印刷します。")
                          : QStringLiteral("この用紙には新聞が収まらないので、%1%に縮小して"
                                           "中央に印刷します。")
                                .arg(int(fit.scale * 100)));
}
