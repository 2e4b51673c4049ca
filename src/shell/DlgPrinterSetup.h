#pragma once

#include <QDialog>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <optional>

class QComboBox;
class QLabel;
class QPrinter;
class QRadioButton;

// What the printer set-up chooses for the next print and preview: the printer, its paper and
// the page's orientation.
struct PrinterChoice {
    QString printerName;  // empty: a PDF file
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// The printer's present choice, and the printer set up with another (the sheet keeps the
// whole page: no margins but the printer's own).
PrinterChoice ChoiceOf(const QPrinter& printer);
void ApplyChoice(QPrinter& printer, const PrinterChoice& choice);

// "ﾌﾟﾘﾝﾀ設定": the printer by name, the paper size, portrait or landscape, and a line that says
// whether the sheet prints at true size on that paper or shrunk to fit it. Nothing is printed
// here.
class CDlgPrinterSetup : public QDialog {
    Q_OBJECT
  public:
    // printers: the print system's printers by name; a PDF file is offered after them.
    CDlgPrinterSetup(const PrinterChoice& current, const QStringList& printers,
                     QWidget* parent = nullptr);
    // The print system's printers.
    explicit CDlgPrinterSetup(const PrinterChoice& current, QWidget* parent = nullptr);

    // Runs the dialog: the choice after OK, none after ｷｬﾝｾﾙ.
    std::optional<PrinterChoice> Ask();
    PrinterChoice Choice() const;

  private:
    void ShowPrinter();
    void ShowFit();

    QComboBox* printerList_ = nullptr;
    QLabel* printerKind_ = nullptr;
    QLabel* printerPlace_ = nullptr;
    QComboBox* paperList_ = nullptr;
    QList<QPageSize> papers_;  // as the paper list offers them
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    QLabel* fitNote_ = nullptr;
};
