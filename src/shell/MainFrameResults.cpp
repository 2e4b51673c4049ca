/*
 * Brings race results from a CSV file the user picks into the document, and shows the scorecard
 * window. An import runs from file choice through parsing to storing, and each failure ends it
 * before anything later runs. The two commands meet in scorecard_: an import refreshes the window
 * if it is on screen, and opening it refreshes it anyway.
 */
#include <optional>

#include "analysis/DlgScorecard.h"
#include "data/ResultsCsv.h"
#include "data/UserStore.h"
#include "document/FigureDays.h"
#include "document/NuvraDoc.h"
#include "qt/FileDialogs.h"
#include "shell/MainFrame.h"
#include "shell/SeasonIndexChild.h"

// The races' results: reading them from a CSV file into the user's store.

void CMainFrame::OnImportResults() {
    const std::optional<OpenChoice> chosen =
        dialogs_->ChooseOpenFile(this, QStringLiteral("成績の読みこみ"),
                                 QStringLiteral("CSVﾌｧｲﾙ (*.csv *.CSV);;すべてのﾌｧｲﾙ (*)"), {});
    if (!chosen) return;
    std::string bytes;
    if (!ReadImportCsv(*chosen, kMaxResultsCsvBytes, bytes)) return;
    // Taken only after the file is chosen and read, and held until return, so it also covers the
    // messages.
    BusyScope busy(*this);
    FigureDays days = ImportDays();
    const ResultsCsvResult result = ReadResultsCsv(bytes, doc_.RaceDate(), days.Lookup());
    const std::string report = ResultsReportText(result.report);
    Notifier& notifier = doc_.GetNotifier();
    if (!result.report.ok) {
        notifier.NotifyUtf8(report + "何も書きこみませんでした。", NotifyIcon::Exclamation);
        return;
    }
    // A readable file can still yield nothing: with matched 0 no row fitted, with matched 12 the
    // rows fitted but none had a placing.
    if (result.import.results.empty()) {
        notifier.NotifyUtf8(report + (result.report.matched == 0
                                          ? "一致した行がないため、何も書きこみませんでした。"
                                          : "着順のある行がないため、何も書きこみませんでした。"),
                            NotifyIcon::Exclamation);
        return;
    }
    std::string error;
    if (!doc_.PutResults(result.import, error)) {
        notifier.NotifyUtf8("成績を保存できませんでした。何も書きこんでいません。\n" + error,
                            NotifyIcon::Exclamation);
        return;
    }
    notifier.NotifyUtf8(report + "成績 " + std::to_string(result.import.results.size()) +
                            " 頭分を書きこみました。その日の以前の成績は置きかえました。",
                        NotifyIcon::Information);
    // A hidden scorecard can wait, since OnScorecard refreshes it before showing it.
    if (scorecard_ && scorecard_->isVisible()) scorecard_->Refresh();
}

CDlgScorecard* CMainFrame::Scorecard() const {
    return scorecard_;
}

void CMainFrame::OnScorecard() {
    UserStore* store = &StoreForWindows();
    // The window is built on one store, so another store needs a new window. The next test relies
    // on scorecard_ reading null after the delete, as a QPointer does.
    if (scorecard_ && scorecardStore_ != store) delete scorecard_;
    if (!scorecard_) {
        scorecard_ = new CDlgScorecard(this, *store);
        scorecardStore_ = store;
    }
    scorecard_->SetIndexPath(IndexChild().IndexPath());
    // Counted now from the index as it is, and again once the child has brought it up to date.
    UpdateArchiveIndex();
    scorecard_->Refresh();
    scorecard_->show();
    scorecard_->raise();
    scorecard_->activateWindow();
}
