/*
 * Walks the given files and folders, gathers dated data files found loose or inside archives, and
 * settles on one copy per type for each day. Walker goes from Root through Folder, File and
 * Archive to Add, which fills a map keyed by date. ScanArchive then reduces that map to days in
 * ascending order, which the binary search in ArchiveScan::Find depends on. What could not be read
 * is recorded in passedOver, and Covers consults it.
 */
#include "season/ArchiveDays.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "data/DataArchive.h"
#include "data/FileNames.h"
#include "data/Marks.h"

namespace {

// The types a day's file may be, in the order the day's "KYB JO TY OZ BA" names them.
constexpr FileType kDayTypes[] = {kKya, kJo, kTy, kOz, kBa};

// An empty folder gives the bare name, and a folder already ending in a slash gets no second one.
std::string Joined(const std::string& folder, std::string_view name) {
    return folder.empty() || folder.back() == '/' ? folder + std::string(name)
                                                  : folder + "/" + std::string(name);
}

// A candidate for a day's file, with what makes it win over another copy.
struct Candidate {
    DayFile file;
    bool kyb = false;
};

// One walker serves all roots, so its visited sets also catch a folder or archive reached from two
// of them. It keeps references only: the options and the scan must outlive it.
class Walker {
  public:
    Walker(const ArchiveScanOptions& options, ArchiveScan& scan) : options_(options), scan_(scan) {}

    void Root(const std::string& root) {
        struct stat st {};
        if (::stat(root.c_str(), &st) != 0) {
            scan_.messages.push_back({root + ": 見つかりません", root + ": not found"});
            scan_.passedOver.push_back(root);
            return;
        }
        if (S_ISDIR(st.st_mode))
            Folder(root, st, 0);
        else if (S_ISREG(st.st_mode))
            File(root, FileName(root), st);
    }

    std::map<std::string, std::array<std::vector<Candidate>, kFileTypeCount>>& Found() {
        return found_;
    }

  private:
    void Folder(const std::string& path, const struct stat& st, int depth) {
        // Device and inode identify the folder, since a link gives it a second path. The entry is
        // made before the listing, so a link back to a folder still being walked ends here instead
        // of recursing. A folder reached again through an overlapping root is counted the same
        // way.
        if (!visited_.insert({st.st_dev, st.st_ino}).second) {
            ++scan_.loops;
            return;
        }
        DIR* dir = ::opendir(path.c_str());
        if (!dir) {
            ++scan_.unreadableFolders;
            scan_.passedOver.push_back(path);
            return;
        }
        // Names first, in their order, so that the walk (and a tie between copies) does not
        // depend on the order the file system lists them in.
        std::vector<std::pair<std::string, unsigned char>> entries;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            entries.emplace_back(std::string(name), entry->d_type);
        }
        ::closedir(dir);
        std::sort(entries.begin(), entries.end());
        for (const auto& [name, type] : entries) {
            const bool folder = type == DT_DIR;
            const bool plain = type == DT_REG;
            // Only names that may matter are looked at more closely: a folder of 100,000
            // other files costs one listing.
            if (plain && !ParseDayFileName(name) && !IsArchiveName(name)) continue;
            // Links and entries of unknown type go on, because only the stat below tells what they
            // are; sockets, pipes and devices stop here.
            if (!folder && !plain && type != DT_LNK && type != DT_UNKNOWN) continue;
            const std::string child = Joined(path, name);
            struct stat info {};
            if (::stat(child.c_str(), &info) != 0) continue;  // a dangling link
            if (S_ISDIR(info.st_mode)) {
                // A root is depth 0. With maxDepth 2, a folder at depth 2 is still read, while its
                // subfolders (3 > 2) are counted and passed over.
                if (depth + 1 > options_.maxDepth) {
                    ++scan_.tooDeep;
                    scan_.passedOver.push_back(child);
                } else {
                    Folder(child, info, depth + 1);
                }
            } else if (S_ISREG(info.st_mode)) {
                File(child, name, info);
            }
        }
    }

    // The name is tested again here because roots, links and entries of unknown type arrive
    // without the filter in Folder.
    void File(const std::string& path, const std::string& name, const struct stat& st) {
        if (IsArchiveName(name)) {
            Archive(path, st);
            return;
        }
        const std::optional<DayFileName> kind = ParseDayFileName(name);
        if (!kind) return;
        Add(*kind, {path, static_cast<std::uint64_t>(st.st_size), st.st_mtime, {}});
    }

    void Archive(const std::string& path, const struct stat& st) {
        // An archive reached by two paths is read once; otherwise its members would count as
        // several copies of the same day's files.
        if (!archivesSeen_.insert({st.st_dev, st.st_ino}).second) return;
        ArchiveFile archive{path, static_cast<std::uint64_t>(st.st_size), st.st_mtime, {}};
        std::optional<std::vector<DayFile>> known;
        // A list returned here replaces opening the archive, even when it is empty. Size and time
        // are handed over so that the callback can tell whether what it knows still fits.
        if (options_.knownArchive) known = options_.knownArchive(path, archive.size, archive.mtime);
        if (known) {
            archive.files = std::move(*known);
        } else {
            const ArchiveListing listing = ListArchive(path);
            for (const ArchiveMember& member : listing.members) {
                if (!ParseDayFileName(FileName(member.name))) continue;
                // A member without a time of its own is as old as its archive.
                archive.files.push_back({path + "/" + member.name, member.size,
                                         member.mtime ? member.mtime : archive.mtime, path});
            }
            for (const std::string& refused : listing.refused)
                scan_.messages.push_back(
                    {path + ": " + refused, path + ": a member is left out (" + refused + ")"});
            // Members listed before the error are kept and used, but the archive also goes into
            // passedOver, so Covers answers false for paths inside it.
            if (!listing.error.empty()) {
                scan_.messages.push_back(
                    {path + ": 書庫を最後まで読めません (" + listing.error + ")",
                     path + ": the archive cannot be read to its end (" + listing.error + ")"});
                scan_.passedOver.push_back(path);
            }
        }
        // Known and freshly listed files take the same path into the map. This must run before the
        // archive is moved into the scan below.
        for (const DayFile& file : archive.files)
            if (const auto kind = ParseDayFileName(FileName(file.path))) Add(*kind, file);
        scan_.archives.push_back(std::move(archive));
    }

    void Add(const DayFileName& kind, DayFile file) {
        found_[kind.date][kind.type].push_back({std::move(file), kind.kyb});
    }

    const ArchiveScanOptions& options_;
    ArchiveScan& scan_;
    std::set<std::pair<dev_t, ino_t>> visited_;
    std::set<std::pair<dev_t, ino_t>> archivesSeen_;
    // Date to candidates, one list per file type. The map's order makes ScanArchive produce its
    // days and orphans sorted by date.
    std::map<std::string, std::array<std::vector<Candidate>, kFileTypeCount>> found_;
};

// The copy a day takes: a KYB before a KYA, then the newest; the first found of equals.
const Candidate* Chosen(const std::vector<Candidate>& candidates) {
    const Candidate* best = nullptr;
    // The pair compares the KYB flag first and the time second: a KYB of time 100 beats a KYA of
    // time 900. The strict comparison keeps the earlier candidate on a tie. The result points into
    // the vector, and is null when that is empty.
    for (const Candidate& c : candidates)
        if (!best || std::pair(c.kyb, c.file.mtime) > std::pair(best->kyb, best->file.mtime))
            best = &c;
    return best;
}

}  // namespace

// KYA and KYB set only the flag and leave the type at its default; the other prefixes set the
// type. In "KYB240106" the prefix length is 3 and the date part "240106".
std::optional<DayFileName> ParseDayFileName(std::string_view fileName) {
    DayFileName kind;
    std::size_t prefix = 2;
    if (fileName.starts_with("KYA") || fileName.starts_with("KYB")) {
        kind.kyb = fileName[2] == 'B';
        prefix = 3;
    } else if (fileName.starts_with("JO")) {
        kind.type = kJo;
    } else if (fileName.starts_with("TY")) {
        kind.type = kTy;
    } else if (fileName.starts_with("OZ")) {
        kind.type = kOz;
    } else if (fileName.starts_with("BA")) {
        kind.type = kBa;
    } else {
        return std::nullopt;
    }
    // The date right behind the prefix, as the sibling search takes it.
    const std::string_view rest = fileName.substr(prefix);
    // The length test comes first because substr(6) throws on a shorter text. A seventh digit is
    // refused, so a longer number is not cut down to a date.
    if (rest.size() < 6 || (rest.size() > 6 && rest[6] >= '0' && rest[6] <= '9') ||
        !IsDataFileTail(rest.substr(6)))
        return std::nullopt;
    // The same six characters give the same key whatever the prefix, which is what brings the
    // files of one day together. An empty date means the digits were not accepted.
    kind.date = RaceDateOfRunnerFile("X" + std::string(rest.substr(0, 6)));
    if (kind.date.empty()) return std::nullopt;
    return kind;
}

// A day with a KYB, a JO and an OZ file gives "KYB JO OZ"; absent types leave no gap.
std::string ArchiveDay::TypesText() const {
    std::string text;
    for (FileType type : kDayTypes) {
        if (!files[type]) continue;
        if (!text.empty()) text += ' ';
        text += type == kKya ? (kyb ? "KYB" : "KYA") : TypePrefix(type);
    }
    return text;
}

// Needs days sorted by date. The pointer leads into that vector and holds only until the vector
// changes.
const ArchiveDay* ArchiveScan::Find(std::string_view date) const {
    const auto it =
        std::lower_bound(days.begin(), days.end(), date,
                         [](const ArchiveDay& d, std::string_view v) { return d.date < v; });
    return it != days.end() && it->date == date ? &*it : nullptr;
}

namespace {

// The match must end at a path separator: "/data/a" is under "/data", "/data2" is not. Trailing
// slashes of the folder are dropped first, so "/data/" behaves like "/data".
bool Under(std::string_view path, std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    return path == folder ||
           (path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] == '/');
}

}  // namespace

// Compares texts only and does not touch the disk. A passed-over path outweighs any root: with
// root "/d" and "/d/x" passed over, "/d/b" is covered and "/d/x/a" is not.
bool ArchiveScan::Covers(std::string_view path) const {
    bool under = false;
    for (const std::string& root : roots) under = under || Under(path, root);
    for (const std::string& skipped : passedOver)
        if (Under(path, skipped)) return false;
    return under;
}

ArchiveScan ScanArchive(const std::vector<std::string>& roots, const ArchiveScanOptions& options) {
    ArchiveScan scan;
    scan.roots = roots;
    Walker walker(options, scan);
    for (const std::string& root : roots) walker.Root(root);
    for (auto& [date, types] : walker.Found()) {
        // Without a KYA or KYB the date makes no day, whatever other files it has; it is only
        // listed as an orphan.
        if (types[kKya].empty()) {
            scan.orphans.push_back(date);
            continue;
        }
        ArchiveDay day;
        day.date = date;
        for (FileType type : kDayTypes) {
            const Candidate* chosen = Chosen(types[type]);
            if (!chosen) continue;
            day.files[type] = chosen->file;
            if (type == kKya) day.kyb = chosen->kyb;
            int copies = 0;
            // Only copies of the chosen kind count. One KYB beside two KYA files gives 1 and no
            // note; two KYB files give 2 and a note.
            for (const Candidate& c : types[type]) copies += c.kyb == chosen->kyb ? 1 : 0;
            if (copies > 1)
                day.notes.push_back(FileName(chosen->file.path) + ": " + std::to_string(copies) +
                                    " か所にあります。新しい方を使います (" + chosen->file.path +
                                    ")");
        }
        scan.days.push_back(std::move(day));
    }
    return scan;
}
