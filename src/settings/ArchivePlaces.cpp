/*
 * Lists the archive folders from the settings as labelled places, followed by the recent day
 * folders with their dates in front.
 */
#include "settings/ArchivePlaces.h"

#include "data/FileNames.h"
#include "qt/QtText.h"
#include "settings/ArchiveSettings.h"

namespace {

QString LastPart(const std::string& folder) {
    // Where FileName gives nothing, the whole path is shown, so the label still tells the folder.
    const std::string name = FileName(folder);
    return ShownPath(name.empty() ? folder : name);
}

}  // namespace

std::vector<FilePlace> ArchivePlaces(SettingsStore& settings) {
    std::vector<FilePlace> places;
    for (const std::string& folder : LoadArchiveFolders(settings))
        places.push_back({LastPart(folder), folder});
    for (const RecentFolder& recent : RecentDayFolders(settings))
        places.push_back(
            {QStringLiteral("%1 %2").arg(FromUtf8(recent.date), LastPart(recent.folder)),
             recent.folder});
    return places;
}
