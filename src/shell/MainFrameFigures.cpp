#include <QFile>
#include <filesystem>

#include "data/Figures.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "qt/FileDialogs.h"
#include "qt/QtText.h"
#include "shell/DlgFigureList.h"
#include "shell/MainFrame.h"

// The fan's own figures: reading them from a CSV file into the user's store, and their list.

namespace {

// The open day's runners, as the figures' rows name them.
DayRunners OpenDayRunners(const RaceDay& day) {
    DayRunners runners;
    for (const RunnerRecord& r : day.runners) {
        std::string name = Utf8FromSjis(r.horseName.view());
        while (!name.empty() && name.back() == ' ') name.pop_back();
        while (name.size() >= 3 && name.compare(name.size() - 3, 3, "\u3000") == 0)
            name.resize(name.size() - 3);
        runners
            .runners[{r.venueCode / 10, static_cast<int>(r.raceCode % 100), r.horseNumber / 10}] =
            std::move(name);
    }
    return runners;
}

}  // namespace
void CMainFrame::OnImportFigures() {
    const QString path = dialogs_->ChooseOpenFile(
        this, QStringLiteral("自分の指数の読みこみ"),
        QStringLiteral("CSVﾌｧｲﾙ (*.csv *.CSV);;すべてのﾌｧｲﾙ (*)"), QString());
    if (path.isEmpty()) return;
    QFile file(path);
    // A spreadsheet's export of a season is a few megabytes; anything far larger is no such file.
    constexpr qint64 kMaxCsvBytes = 256 << 20;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxCsvBytes) {
        doc_.GetNotifier().NotifyUtf8(
            ToUtf8(QStringLiteral("%1 を読みこめませんでした。").arg(path)),
            NotifyIcon::Exclamation);
        return;
    }
    const QByteArray bytes = file.readAll();
    BusyScope busy(*this);
    // The open day's runners; other days of the file are looked for beside its runner file.
    const DayRunners today = OpenDayRunners(Day());
    const DayRunnersLookup lookup = [&](const std::string& date) -> const DayRunners* {
        if (!doc_.RaceDate().empty() && date == doc_.RaceDate()) return &today;
        return nullptr;
    };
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
