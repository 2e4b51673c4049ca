// The entry point of the export module, loaded by `kebario --sheet`: the drawing needs Qt Gui,
// which the other headless commands do without.
#include <QGuiApplication>
#include <cstdio>

#include "cli/SheetJob.h"
#include "document/NuvraDoc.h"
#include "items/Columns.h"
#include "qt/FontSetup.h"
#include "table/SheetPdf.h"

namespace {

QtMessageHandler passedOn = nullptr;

// Qt Gui looks for a runtime folder when it starts (a sandbox's marker file); a headless run
// needs none, and its standard error is for what went wrong with the sheets.
void QuietAboutRuntimeFolder(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    if (passedOn)
        passedOn(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int KebarioWriteSheets(const SheetJob& job) {
    // No display is needed to lay out text and write a PDF.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "kebario";
    char* argv[] = {name, nullptr};
    passedOn = qInstallMessageHandler(QuietAboutRuntimeFolder);
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(passedOn);
    InstallFontSubstitutions();

    // The path's bytes as they came: a folder's name need not be UTF-8.
    SheetPdf pdf(job.outPath);
    auto fail = [&] {
        const SaveErrorText error = pdf.Error();
        std::fprintf(stderr, "kebario: %s に書きこめません。%s\n         cannot write %s: %s\n",
                     job.outPath.c_str(), error.japanese.c_str(), job.outPath.c_str(),
                     error.english.c_str());
        return 1;
    };
    if (!pdf.Open()) return fail();
    // This module has its own copy of the figure slots: take the program's.
    AdoptFigureNames(job.figureNames);
    CNuvraDoc& doc = *job.doc;
    for (const SheetRace& race : job.races) {
        // As the race lists choose: the venue first when another is selected.
        if (race.venue != doc.SelectedVenueText()) doc.ChooseVenue(race.venue);
        doc.ChooseRace(race.race);
        if (job.sort) doc.ApplySort(*job.sort);
        pdf.AddPage(doc, job.columns);
    }
    if (!pdf.Commit()) return fail();
    return 0;
}
