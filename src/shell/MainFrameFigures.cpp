#include <QFile>
#include <filesystem>

#include "data/Figures.h"
#include "document/FigureDays.h"
#include "document/NuvraDoc.h"
#include "qt/FileDialogs.h"
#include "qt/QtText.h"
#include "shell/DlgFigureList.h"
#include "shell/MainFrame.h"

// The fan's own figures: reading them from a CSV file into the user's store, and their list.

void CMainFrame::OnImportFigures() {
    const QString path = dialogs_->ChooseOpenFile(
        this, QStringLiteral("自分の指数の読みこみ"),
        QStringLiteral("CSVﾌｧｲﾙ (*.csv *.CSV);;すべてのﾌｧｲﾙ (*)"), QString());
    if (path.isEmpty()) return;
    QFile file(path);
    // A spreadsheet's export of a season is a few megabytes; anything far larger is no such file.
    if (!file.open(QIODevice::ReadOnly) || file.size() > qint64(kMaxFigureCsvBytes)) {
        doc_.GetNotifier().NotifyUtf8(
            ToUtf8(QStringLiteral("%1 を読みこめませんでした。").arg(path)),
            NotifyIcon::Exclamation);
        return;
    }
    const QByteArray bytes = file.readAll();
    BusyScope busy(*this);
    // The open day's runners; other days of the file are looked for beside its runner file.
    std::vector<std::string> folders;
    if (Day().fileEnabled[kKya])
        folders.push_back(
            std::filesystem::path(Day().dataPaths[PathSlot::Kya]).parent_path().string());
    FigureDays days(folders, doc_.GetNotifier());
    if (!doc_.RaceDate().empty()) days.Add(doc_.RaceDate(), DayRunnersOf(doc_));
    const DayRunnersLookup lookup = days.Lookup();
    const FigureCsvResult result =
        ReadFigureCsv(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                      doc_.RaceDate(), lookup);
    std::string report = FigureReportText(result.report);
    if (!result.report.ok) {
        doc_.GetNotifier().NotifyUtf8(result.report.error + "\n" + report, NotifyIcon::Exclamation);
        return;
    }
    if (result.report.matched == 0) {
        doc_.GetNotifier().NotifyUtf8(report + "一致した行がないため、何も書きこみませんでした。",
                                      NotifyIcon::Exclamation);
        return;
    }
    std::string error;
    if (!doc_.PutFigures(result.import, error)) {
        doc_.GetNotifier().NotifyUtf8(
            "自分の指数を保存できませんでした。何も書きこんでいません。\n" + error,
            NotifyIcon::Exclamation);
        return;
    }
    doc_.GetNotifier().NotifyUtf8(report + "表示項目の選択で、指数を列に加えられます。",
                                  NotifyIcon::Information);
}

void CMainFrame::OnFigureList() {
    CDlgFigureList dialog(doc_, this);
    dialog.exec();
}
