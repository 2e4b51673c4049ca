#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <string>
#include <vector>

class QFileSystemWatcher;

// Watches the open day's files, and the folders they are in, and says when a file that changed,
// came, went or was replaced (downloaders write a new file and rename it over the old) has
// been still for a moment. Only a file's state (its inode, size and times) differing from the
// one last read counts, so the folder's other files changing says nothing. No polling: the
// file system's notices and one single-shot timer.
class CDayWatcher : public QObject {
    Q_OBJECT
  public:
    // Long enough for a writer's bursts to run together, short enough that a file is read
    // within two seconds of its last write.
    static constexpr int kSettleMilliseconds = 600;

    struct File {
        int type;          // the data-file type
        std::string path;  // the file system's bytes
    };

    explicit CDayWatcher(QObject* parent = nullptr);
    ~CDayWatcher() override;

    // Watches these files instead of those before. justRead: their state now counts as read
    // (a day was just loaded); otherwise a file watched already keeps what was read of it and
    // a change not yet told.
    void Watch(const std::vector<File>& files, bool justRead);
    // Stops watching; the state last read is kept, and Watch only notes its files, until
    // Resume.
    void Pause();
    // Watches again; a file that changed meanwhile is told after the settle time.
    void Resume();
    bool Watching() const { return watching_; }
    // The file of the type was changing while it was read: it is told again after the settle
    // time, once per change. False when it was told again already.
    bool Retry(int type);
    // The path watched for a type, or "" (for a test and the caller's check).
    std::string PathOf(int type) const;

  signals:
    // The file of the type differs from what was last read and has been still since.
    void fileSettled(int type);

  private:
    struct Stamp {
        bool exists = false;
        unsigned long long device = 0, inode = 0;
        long long size = 0, modified = 0, changed = 0;  // times in nanoseconds
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    struct Entry {
        int type;
        std::string path;
        QString shown;   // as the watcher names it
        QString folder;  // its folder, as the watcher names it
        Stamp read;      // when last told (or loaded)
        Stamp seen;      // at the last notice
        bool pending = false;
        bool retried = false;
    };
    static Stamp StampOf(const std::string& path);
    void AddPaths();
    void OnNotice();
    void OnSettled();

    QFileSystemWatcher* watcher_ = nullptr;  // made at the first Watch
    QTimer settle_;
    std::vector<Entry> entries_;
    bool watching_ = true;
};
