#pragma once

// A folder of archive days and the main window over it, with the index's child the real
// `kebario` (KEBARIO_EXE), as the shell's archive tests use them.
#include <unistd.h>

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "analysis/DlgDayList.h"
#include "qt/AppIdentity.h"
#include "qt/QtText.h"
#include "settings/ArchiveSettings.h"
#include "shell/RaceChoiceBar.h"
#include "shell/SeasonIndexChild.h"

namespace days_fixture {

namespace fs = std::filesystem;

// A folder of days: the sample day's files linked under other dates (yymmdd); the last day
// has no OZ and no BA file. Addressed by bytes: its name need not be UTF-8.
struct DaysFolder {
    QTemporaryDir dir;
    std::string path;
    explicit DaysFolder(const std::string& name = "nuvra") {
        path = NativeFromPath(dir.path()) + "/" + name;
        fs::create_directories(path);
        for (const char* date : {"261219", "261220", "270105"})
            for (const char* type : {"KYB", "JO", "TY", "OZ", "BA"}) {
                if (std::string(date) == "270105" && (type[0] == 'O' || type[0] == 'B')) continue;
                fs::create_symlink(std::string(KEBARIO_SAMPLES_DIR) + "/" + type + "261219.txt",
                                   Runner(date, type));
            }
    }
    ~DaysFolder() {
        std::error_code error;
        fs::remove_all(NativeFromPath(dir.path()), error);
    }
    std::string Runner(const char* date, const char* type = "KYB") const {
        return path + "/" + type + date + ".txt";
    }
};

std::string IndexPath() {
    return QFile::encodeName(SeasonIndexPath()).toStdString();
}

void RemoveIndex() {
    for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((IndexPath() + suffix).c_str());
}

// The main window with the archive folders stored and the index's child the real `kebario`.
struct DaysFixture : FrameFixture {
    explicit DaysFixture(const std::vector<std::string>& folders = {}) {
        if (!folders.empty()) SaveArchiveFolders(store, folders);
        frame->IndexChild().SetProgram(QStringLiteral(KEBARIO_EXE));
    }
    QComboBox* Venues() const { return frame->RaceChoiceBar()->VenueList(); }
    QComboBox* Races() const { return frame->RaceChoiceBar()->RaceList(); }
    QTreeWidget* List() const { return frame->DayList()->List(); }
    QStringList Column(int column) const {
        QStringList texts;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            if (!List()->topLevelItem(i)->isHidden())
                texts << List()->topLevelItem(i)->text(column);
        return texts;
    }
    QString Current() const {
        return List()->currentItem() ? List()->currentItem()->text(0) : QString();
    }
    void Trigger(int id) {
        QVERIFY(frame->Action(id));
        frame->OnIdle();
        QVERIFY2(frame->Action(id)->isEnabled(), qPrintable(frame->Action(id)->objectName()));
        frame->Action(id)->trigger();
        frame->OnIdle();
    }
    // The list complete: every day's venues, read from the index the child made.
    bool Completed() const {
        return !frame->IndexChild().Running() &&
               Column(1) ==
                   QStringList(Column(1).size(), QStringLiteral("05:東京 06:中山 09:阪神"));
    }
    void ChooseRace(const QString& venue, const QString& race) {
        Venues()->setCurrentIndex(Venues()->findText(venue));
        frame->OnIdle();
        Races()->setCurrentIndex(Races()->findText(race));
        frame->OnIdle();
    }
};

// Saved as NAME.png in $KEBARIO_SHOTS when it is set, to be looked at.
inline void SaveShot(QWidget* widget, const char* name) {
    const QString shots = qEnvironmentVariable("KEBARIO_SHOTS");
    if (!shots.isEmpty()) widget->grab().save(shots + "/" + QLatin1String(name) + ".png");
}

}  // namespace days_fixture

using days_fixture::DaysFixture;
using days_fixture::DaysFolder;
using days_fixture::IndexPath;
using days_fixture::RemoveIndex;
using days_fixture::SaveShot;
namespace fs = std::filesystem;
