#include <filesystem>
#include <fstream>
#include <optional>

#include "data/Figures.h"
#include "document/FigureDays.h"
#include "document/NuvraDoc.h"
#include "qt/FileDialogs.h"
#include "qt/QtText.h"
#include "shell/DlgFigureList.h"
#include "shell/MainFrame.h"

// The fan's own figures: reading them from a CSV file into the user's store, and their list.

void CMainFrame::OnImportFigures() {
    const std::optional<OpenChoice> chosen =
        dialogs_->ChooseOpenFile(this, QStringLiteral("自分の指数の読みこみ"),
                                 QStringLiteral("CSVﾌｧｲﾙ (*.csv *.CSV);;すべてのﾌｧｲﾙ (*)"), {});
    if (!chosen) return;
    std::string bytes;
    if (!ReadImportCsv(*chosen, kMaxFigureCsvBytes, bytes)) return;
    BusyScope busy(*this);
    FigureDays days = ImportDays();
    const DayRunnersLookup lookup = days.Lookup();
    const FigureCsvResult result = ReadFigureCsv(bytes, doc_.RaceDate(), lookup);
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

bool CMainFrame::ReadImportCsv(const OpenChoice& chosen, std::size_t limit, std::string& bytes) {
    // Opened by its bytes: a folder named in Shift-JIS has no QString that QFile could open.
    // Only a file of its own is opened (a FIFO would wait for a writer); a spreadsheet's export
    // of a season is a few megabytes, anything far larger is no such file.
    const std::string native = chosen.NativePath();
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::is_regular_file(native, sizeError)
                                    ? std::filesystem::file_size(native, sizeError)
                                    : limit + 1;
    bool read = false;
    if (!sizeError && size <= limit) {
        std::ifstream file(native, std::ios::binary);
        bytes.resize(static_cast<std::size_t>(size));
        read = file && file.read(bytes.data(), static_cast<std::streamsize>(size));
    }
    if (!read)
        doc_.GetNotifier().NotifyUtf8(
            ToUtf8(QStringLiteral("%1 を読みこめませんでした。").arg(chosen.path)),
            NotifyIcon::Exclamation);
    return read;
}

FigureDays CMainFrame::ImportDays() {
    // The open day's runners; other days of the file are looked for beside its runner file.
    std::vector<std::string> folders;
    if (Day().fileEnabled[kKya])
        folders.push_back(
            std::filesystem::path(Day().dataPaths[PathSlot::Kya]).parent_path().string());
    FigureDays days(folders, doc_.GetNotifier());
    if (!doc_.RaceDate().empty()) days.Add(doc_.RaceDate(), DayRunnersOf(doc_));
    return days;
}

void CMainFrame::OnFigureList() {
    CDlgFigureList dialog(doc_, this);
    dialog.exec();
}
