#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

class SeasonDbReader;

// Keeps the archive's index (a season database in the user's cache folder) up to date with the
// archive folders through a child process, `kebario --export-db INDEX --incremental --progress
// FOLDER...`, so that the window never waits for it and gains no thread. One child at a time:
// an update asked for while one runs follows it, with the folders named last. An index that
// the writer or the reader refuses (damaged, another program's, another version) is never
// trusted: it is taken away and made anew, once a session.
class CSeasonIndexChild : public QObject {
    Q_OBJECT
  public:
    explicit CSeasonIndexChild(QObject* parent = nullptr);
    // A child still running is asked to stop (it keeps the days written whole) and waited for
    // a moment.
    ~CSeasonIndexChild() override;

    // The executable run as the child; this program's own unless set (tests name `kebario`).
    void SetProgram(const QString& program) { program_ = program; }
    const QString& Program() const { return program_; }
    void SetIndexPath(const std::string& path) { indexPath_ = path; }
    const std::string& IndexPath() const { return indexPath_; }

    // Brings the index up to date with the folders (the file system's bytes); nothing for none.
    void Update(const std::vector<std::string>& folders);
    bool Running() const { return process_ != nullptr; }
    // Opens the index; a file there that the reader refuses, while no child writes it, is taken
    // away and made anew (once a session). False when it cannot be read now.
    bool OpenReader(SeasonDbReader& reader);
    // The reader found the index damaged on the way: made anew as above.
    void Distrust();
    // Where the child reads each folder of the last update whose name is not UTF-8 (a link to
    // it in the cache folder, since a child's arguments go as texts), with that folder.
    const std::vector<std::pair<std::string, std::string>>& Aliases() const { return aliases_; }

  signals:
    // The child's progress and its end, for the status bar.
    void statusChanged(const QString& text);
    // A child has ended and the index may be read.
    void indexUpdated();

  private:
    void Start();
    void ReadErrors();
    void OnFinished(int exitCode, QProcess::ExitStatus status);
    void OnError(QProcess::ProcessError error);
    // Where a folder whose bytes no text names is linked for the child; "" for another.
    std::string AliasOf(const std::string& folder) const;
    // The child's argument for a folder: itself, or that link, made now.
    QString FolderArgument(const std::string& folder);
    // Whether the child's words say the writer refused the index file itself.
    bool RefusedIndex() const;
    // Takes the index and its -wal and -shm away and starts again; false when that was done
    // already this session.
    bool Rebuild(const QString& why);
    void Done(const QString& text);

    QString program_;
    std::string indexPath_;
    std::vector<std::string> folders_;  // of the next child, or the running one
    bool pending_ = false;              // another child after this one
    bool rebuilt_ = false;
    QPointer<QProcess> process_;
    QByteArray partial_;    // an unfinished line of the child's standard error
    QStringList messages_;  // its messages ("kebario: ..."), the first few
    QStringList english_;   // their English lines
    QString summary_;       // "書いた日 N、変わらない日 M、除いた日 K"
    std::vector<std::pair<std::string, std::string>> aliases_;
};
