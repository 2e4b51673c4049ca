#include "shell/DayWatcher.h"

#include <sys/stat.h>

#include <QFileSystemWatcher>
#include <QStringList>
#include <algorithm>
#include <filesystem>

#include "qt/QtText.h"

namespace {

long long Nanoseconds(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

QString FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return PathFromNative(folder.empty() ? std::string(".") : folder);
}

}  // namespace

CDayWatcher::CDayWatcher(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, &CDayWatcher::OnSettled);
}

CDayWatcher::~CDayWatcher() = default;

CDayWatcher::Stamp CDayWatcher::StampOf(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return {};
    Stamp stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = Nanoseconds(info.st_mtim);
    stamp.changed = Nanoseconds(info.st_ctim);
    return stamp;
}

void CDayWatcher::Watch(const std::vector<File>& files, bool justRead) {
    std::vector<Entry> entries;
    for (const File& file : files) {
        Entry entry{file.type, file.path, PathFromNative(file.path), FolderOf(file.path), {}, {}};
        const auto kept = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.type == file.type && e.path == file.path;
        });
        if (!justRead && kept != entries_.end()) {
            entry = *kept;
        } else {
            entry.read = StampOf(file.path);
            entry.seen = entry.read;
        }
        entries.push_back(std::move(entry));
    }
    entries_ = std::move(entries);
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        connect(watcher_, &QFileSystemWatcher::fileChanged, this, &CDayWatcher::OnNotice);
        connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &CDayWatcher::OnNotice);
    }
    const QStringList watched = watcher_->files() + watcher_->directories();
    if (!watched.isEmpty()) watcher_->removePaths(watched);
    AddPaths();
    if (justRead || !watching_)
        settle_.stop();
    else if (std::any_of(entries_.begin(), entries_.end(),
                         [](const Entry& e) { return e.pending; }))
        settle_.start();
}

void CDayWatcher::Pause() {
    watching_ = false;
    settle_.stop();
    if (!watcher_) return;
    const QStringList watched = watcher_->files() + watcher_->directories();
    if (!watched.isEmpty()) watcher_->removePaths(watched);
}

void CDayWatcher::Resume() {
    if (watching_) return;
    watching_ = true;
    OnNotice();
}

bool CDayWatcher::Retry(int type) {
    for (Entry& e : entries_) {
        if (e.type != type) continue;
        if (e.retried || !watching_) return false;
        e.retried = true;
        e.pending = true;
        e.read = {};  // told again, whatever it looks like then
        settle_.start();
        return true;
    }
    return false;
}

std::string CDayWatcher::PathOf(int type) const {
    for (const Entry& e : entries_)
        if (e.type == type) return e.path;
    return {};
}

void CDayWatcher::AddPaths() {
    if (!watcher_ || !watching_) return;
    // A file replaced by a rename, or removed, is dropped by the watcher: it is taken again
    // once it is there; its folder tells when it comes.
    const QStringList files = watcher_->files();
    const QStringList folders = watcher_->directories();
    QStringList add;
    for (const Entry& e : entries_) {
        if (!folders.contains(e.folder) && !add.contains(e.folder)) add << e.folder;
        if (e.seen.exists && !files.contains(e.shown) && !add.contains(e.shown)) add << e.shown;
    }
    if (!add.isEmpty()) watcher_->addPaths(add);  // what cannot be watched is left out
}

void CDayWatcher::OnNotice() {
    if (!watching_) return;
    bool changing = false;
    QStringList replaced;
    for (Entry& e : entries_) {
        const Stamp now = StampOf(e.path);
        if (now != e.seen) {
            // Another file under the name: the watch may still hold the one it replaced.
            if (now.exists && e.seen.exists &&
                (now.inode != e.seen.inode || now.device != e.seen.device))
                replaced << e.shown;
            e.seen = now;
            e.retried = false;
            changing = true;
        }
        if (e.seen != e.read) e.pending = true;
    }
    if (watcher_) {
        const QStringList files = watcher_->files();
        for (const QString& path : replaced)
            if (files.contains(path)) watcher_->removePath(path);
    }
    AddPaths();
    // Each change starts the wait again: a file is told once it has been still for a moment.
    if (changing) settle_.start();
}

void CDayWatcher::OnSettled() {
    if (!watching_) return;
    std::vector<int> settled;
    bool changing = false;
    for (Entry& e : entries_) {
        if (!e.pending) continue;
        const Stamp now = StampOf(e.path);
        if (now != e.seen) {
            // Changed since the last notice, whose own notice is on its way.
            e.seen = now;
            changing = true;
            continue;
        }
        e.pending = false;
        if (now == e.read) continue;  // back as it was read
        e.read = now;
        settled.push_back(e.type);
    }
    if (changing) settle_.start();
    // Told after the walk: whoever hears it may watch other files.
    for (int type : settled) emit fileSettled(type);
}
