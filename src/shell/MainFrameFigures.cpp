#include <algorithm>
#include <cctype>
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
#include "table/MarksCsv.h"

// The fan's own figures: reading them from a CSV file into the user's store, and their list.

namespace {

// Where the figures' import last took a file from: the folder's bytes.
constexpr const char* kImportSection = "Settings";
constexpr const char* kFigureFolder = "FigureFolder";
constexpr std::size_t kNamedRefusals = 5;  // a refused marks file names this many of its rows

bool IsCsvName(const std::string& native) {
    const std::string extension = std::filesystem::path(native).extension().string();
    return extension.size() == 4 && extension[0] == '.' &&
           std::tolower(static_cast<unsigned char>(extension[1])) == 'c' &&
           std::tolower(static_cast<unsigned char>(extension[2])) == 's' &&
           std::tolower(static_cast<unsigned char>(extension[3])) == 'v';
}

}  // namespace

void CMainFrame::OnImportFigures() {
    // In the folder of the last import while it is there.
    std::string folder = settings_.GetText(kImportSection, kFigureFolder, "");
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) folder.clear();
    const std::optional<OpenChoice> chosen =
        dialogs_->ChooseOpenFile(this, QStringLiteral("自分の指数の読みこみ"),
                                 QStringLiteral("CSVﾌｧｲﾙ (*.csv *.CSV);;すべてのﾌｧｲﾙ (*)"), folder);
    if (!chosen) return;
    const std::string chosenFolder =
        std::filesystem::absolute(chosen->NativePath(), error).parent_path().string();
    if (!error && !chosenFolder.empty() && chosenFolder != folder)
        settings_.SetText(kImportSection, kFigureFolder, chosenFolder);
    ImportFigures(*chosen);
}

void CMainFrame::ImportFigures(const OpenChoice& chosen) {
    std::string bytes;
    if (!ReadImportCsv(chosen, kMaxFigureCsvBytes, bytes)) return;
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

void CMainFrame::ImportMarks(const OpenChoice& chosen) {
    std::string bytes;
    if (!ReadImportCsv(chosen, kMaxFigureCsvBytes, bytes)) return;
    const MarksCsvContent content = ParseMarksCsvBytes(bytes);
    Notifier& notifier = doc_.GetNotifier();
    if (!content.refused.empty()) {
        std::string text;
        for (std::size_t i = 0; i < content.refused.size() && i < kNamedRefusals; ++i)
            text += std::to_string(content.refused[i].line) +
                    " 行目: " + content.refused[i].reason.japanese + "\n";
        if (content.refused.size() > kNamedRefusals)
            text += "ほかに " + std::to_string(content.refused.size() - kNamedRefusals) + " 行\n";
        notifier.NotifyUtf8(text + std::to_string(content.rows) + " 行中 " +
                                std::to_string(content.refused.size()) +
                                " 行を取りこめないため、何も書きこみませんでした。",
                            NotifyIcon::Exclamation);
        return;
    }
    UserStore* store = doc_.Store();
    if (!store || !doc_.NotesWritable() || !store->PutNotes(content.runners, content.races)) {
        notifier.NotifyUtf8("印・メモを保存できませんでした。何も書きこんでいません。\n" +
                                (store ? store->LastError() : std::string()),
                            NotifyIcon::Exclamation);
        return;
    }
    doc_.ReloadNotes();
    UpdateCommandStates();
    notifier.NotifyUtf8(std::to_string(content.rows) + " 行を取りこみました (馬の印・メモ " +
                            std::to_string(content.runners.size()) + "、レースのメモ " +
                            std::to_string(content.races.size()) + ")。拒否 0 行。",
                        NotifyIcon::Information);
}

bool CMainFrame::ImportDroppedCsv(const std::string& native) {
    if (!IsCsvName(native)) return false;
    const OpenChoice chosen{PathFromNative(native), native};
    // The heading alone tells the two apart: the figures' CSV takes any heading with the keys.
    std::string head;
    {
        std::ifstream file(native, std::ios::binary);
        head.resize(4096);
        file.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    }
    if (head.find('\n') != std::string::npos && HasMarksCsvHeading(head))
        ImportMarks(chosen);
    else
        ImportFigures(chosen);
    return true;
}
