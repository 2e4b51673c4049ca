/*
 * Runs program_ as a child process that updates the season index, and turns its standard error
 * into status texts. Update keeps the folders and either starts a child or leaves a request in
 * pending_. ReadErrors sorts the child's lines as they come; OnFinished then judges the run by the
 * exit code, those lines and a trial read, and ends in Done or Rebuild. A set process_ marks a
 * child as running, so the end paths clear it before another starts.
 */
#include "shell/SeasonIndexChild.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "qt/AppIdentity.h"
#include "qt/QtText.h"
#include "season/SeasonDbReader.h"
#include "store/SqliteLibrary.h"

namespace {

// The child's standard error is read line by line; a line longer than this is cut.
constexpr qsizetype kMaxLine = 64 * 1024;
constexpr int kKeptMessages = 20;

// A file with something in it: an empty one is a database being made (by another instance's
// child), or one that the writer makes anew itself.
bool HasContent(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

}  // namespace

CSeasonIndexChild::CSeasonIndexChild(QObject* parent)
    : QObject(parent),
      program_(QCoreApplication::applicationFilePath()),
      indexPath_(QFile::encodeName(SeasonIndexPath()).toStdString()) {}

CSeasonIndexChild::~CSeasonIndexChild() {
    if (!process_) return;
    // Disconnected first: finished() can arrive inside waitForFinished, and OnFinished would then
    // act on an object being destroyed and might start another child.
    process_->disconnect(this);
    // SIGTERM: the writer rolls back the day it is on and ends.
    process_->terminate();
    if (!process_->waitForFinished(2000)) {
        process_->kill();
        process_->waitForFinished(1000);
    }
}

void CSeasonIndexChild::Update(const std::vector<std::string>& folders) {
    if (folders.empty()) return;
    folders_ = folders;
    aliases_.clear();
    for (const std::string& folder : folders_) {
        const std::string link = AliasOf(folder);
        if (!link.empty()) aliases_.emplace_back(link, folder);
    }
    // folders_ is already replaced, so however many updates arrive during a run, one more child
    // follows and takes the latest folders.
    if (process_) {
        pending_ = true;
        return;
    }
    Start();
}

std::string CSeasonIndexChild::AliasOf(const std::string& folder) const {
    // A folder whose bytes survive the trip to text and back can be passed as it is; the empty
    // result says that no link is needed.
    if (QFile::encodeName(PathFromNative(folder)).toStdString() == folder) return {};
    // Named by a hash of its bytes, so that the same folder has the same link every time.
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(folder), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return QFile::encodeName(QFileInfo(PathFromNative(indexPath_)).path()).toStdString() +
           "/roots/" + hash.toStdString();
}

QString CSeasonIndexChild::FolderArgument(const std::string& folder) {
    const std::string link = AliasOf(folder);
    if (link.empty()) return PathFromNative(folder);
    ::mkdir(link.substr(0, link.rfind('/')).c_str(), 0700);
    char target[4096];
    // readlink adds no terminator, so the target is built from the n bytes it returned. A missing
    // link, or one to another folder, is made anew; a right one is kept.
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
    if (n < 0 || std::string(target, static_cast<std::size_t>(n)) != folder) {
        ::unlink(link.c_str());
        if (::symlink(folder.c_str(), link.c_str()) != 0) return PathFromNative(folder);
    }
    return PathFromNative(link);
}

void CSeasonIndexChild::Start() {
    pending_ = false;
    partial_.clear();
    messages_.clear();
    english_.clear();
    summary_.clear();
    // Comes before the folder arguments: the mkdir in FolderArgument makes just the last directory
    // of a link's path and needs this one to exist.
    QDir().mkpath(QFileInfo(PathFromNative(indexPath_)).path());
    QStringList arguments = {QStringLiteral("--export-db"), PathFromNative(indexPath_),
                             QStringLiteral("--incremental"), QStringLiteral("--progress")};
    // After "--" every word is a folder, whatever it begins with.
    arguments << QStringLiteral("--");
    for (const std::string& folder : folders_) arguments << FolderArgument(folder);

    process_ = new QProcess(this);
    process_->setObjectName(QStringLiteral("seasonIndexProcess"));
    process_->setStandardOutputFile(QProcess::nullDevice());
    process_->setStandardInputFile(QProcess::nullDevice());
    connect(process_, &QProcess::readyReadStandardError, this, &CSeasonIndexChild::ReadErrors);
    connect(process_, &QProcess::finished, this, &CSeasonIndexChild::OnFinished);
    connect(process_, &QProcess::errorOccurred, this, &CSeasonIndexChild::OnError);
    emit statusChanged(QStringLiteral("開催日の索引を更新中..."));
    process_->start(program_, arguments);
}

void CSeasonIndexChild::ReadErrors() {
    if (!process_) return;
    partial_ += process_->readAllStandardError();
    static const QRegularExpression kProgress(QStringLiteral("^\\d+/\\d+ "));
    static const QRegularExpression kSummary(QStringLiteral("^書いた日 \\d+、"));
    for (;;) {
        // Bytes are decoded a line at a time, so a character split between two reads waits in
        // partial_ for its rest. From "3/10 a\n4/1" the first line is reported and "4/1" stays.
        qsizetype end = partial_.indexOf('\n');
        if (end < 0) {
            if (partial_.size() <= kMaxLine) break;
            end = kMaxLine;
        }
        const QString line = QString::fromUtf8(partial_.left(end));
        partial_.remove(0, std::min(end + 1, partial_.size()));
        if (kProgress.match(line).hasMatch()) {
            emit statusChanged(QStringLiteral("開催日の索引を更新中 %1").arg(line));
            continue;
        }
        // The prefix is nine characters, dropped by mid(9), and the lines that go on from it are
        // indented by nine spaces. The summary is known by its form and does not count towards
        // kKeptMessages.
        if (line.startsWith(QLatin1String("kebario: "))) {
            const QString text = line.mid(9);
            if (kSummary.match(text).hasMatch())
                summary_ = text;
            else if (messages_.size() < kKeptMessages)
                messages_ << text;
        } else if (line.startsWith(QLatin1String("         ")) && english_.size() < kKeptMessages) {
            english_ << line.trimmed();
        }
    }
}

bool CSeasonIndexChild::RefusedIndex() const {
    const QString index = PathFromNative(indexPath_);
    // The index's own path must begin the line, so the same words about some other database do not
    // cost the index its file.
    for (const QString& line : english_)
        if (line.startsWith(index + QStringLiteral(" is not a season database")) ||
            line.startsWith(index + QStringLiteral(" is damaged")) ||
            line.startsWith(index + QStringLiteral(" holds a database of another version")))
            return true;
    return false;
}

bool CSeasonIndexChild::Rebuild(const QString& why) {
    // Stops an endless round of children: when a remade index is refused again, OnFinished gets
    // false here and reports an error instead.
    if (rebuilt_) return false;
    rebuilt_ = true;
    // The log and shared-memory files go with the database, or SQLite would find an old log beside
    // a new file.
    for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((indexPath_ + suffix).c_str());
    emit statusChanged(why);
    if (folders_.empty()) return true;
    if (process_)
        pending_ = true;
    else
        Start();
    return true;
}

void CSeasonIndexChild::Done(const QString& text) {
    // Deleted later, since this runs inside one of the process's own signals. process_ is cleared
    // before statusChanged, so its receivers see Running() as false; indexUpdated is held back
    // while another child is due.
    if (process_) process_->deleteLater();
    process_ = nullptr;
    emit statusChanged(text);
    if (pending_)
        Start();
    else
        emit indexUpdated();
}

void CSeasonIndexChild::OnFinished(int exitCode, QProcess::ExitStatus status) {
    ReadErrors();
    if (status == QProcess::CrashExit) {
        Done(QStringLiteral("開催日の索引を更新するﾌﾟﾛｸﾞﾗﾑが異常終了しました"));
        return;
    }
    const QString first = messages_.isEmpty() ? QString() : messages_.front();
    bool refused = exitCode == 1 && RefusedIndex();
    // The exit code does not prove the file readable, so it is read here on trial. An absent or
    // empty file is left out, as is the case where Sqlite() gives nothing, since a failed read
    // would then say nothing about the file.
    if (!refused && HasContent(indexPath_) && Sqlite()) {
        // What the window reads of it must read whole.
        SeasonDbReader reader;
        refused = !reader.Open(indexPath_) || !reader.Days() || !reader.IndexedFiles() ||
                  !reader.DayVenues();
    }
    if (refused) {
        // Cleared first: with process_ still set, Rebuild would only set pending_, and this run's
        // end would not come again to act on it.
        if (process_) process_->deleteLater();
        process_ = nullptr;
        if (Rebuild(QStringLiteral("開催日の索引が壊れているため、作り直します"))) return;
        Done(QStringLiteral("開催日の索引を作れません: %1").arg(first));
        return;
    }
    QString text;
    if (exitCode == 0 || exitCode == 1) {
        // Matches a run that wrote and removed nothing, such as "書いた日 0、変わらない日 12、除いた日 0".
        static const QRegularExpression kNothing(QStringLiteral("^書いた日 0、.*、除いた日 0$"));
        if (exitCode == 0 && kNothing.match(summary_).hasMatch())
            text = QStringLiteral("開催日の索引は最新です");
        else
            text = summary_.isEmpty()
                       ? QStringLiteral("開催日の索引を更新しました")
                       : QStringLiteral("開催日の索引を更新しました (%1)").arg(summary_);
        if (exitCode == 1 && !first.isEmpty())
            text += QStringLiteral("。読めなかったものがあります: %1").arg(first);
    } else if (exitCode == 2) {
        text = QStringLiteral("ﾃﾞｰﾀの保存場所に開催日が見つかりません");
    } else {
        text = QStringLiteral("開催日の索引を更新できませんでした (終了状態 %1)").arg(exitCode);
        if (!first.isEmpty()) text += QStringLiteral(": ") + first;
    }
    Done(text);
}

void CSeasonIndexChild::OnError(QProcess::ProcessError error) {
    // A crash and a failed wait end in finished() too; only a start that failed ends here.
    if (error != QProcess::FailedToStart) return;
    Done(QStringLiteral("開催日の索引を更新するﾌﾟﾛｸﾞﾗﾑ %1 を起動できません").arg(program_));
}

bool CSeasonIndexChild::OpenReader(SeasonDbReader& reader) {
    if (reader.Open(indexPath_)) return true;
    // The result stays false even when Distrust starts a child; the new index can be opened after
    // indexUpdated.
    if (HasContent(indexPath_) && Sqlite()) Distrust();
    return false;
}

void CSeasonIndexChild::Distrust() {
    // A child writing it now finds the fault itself.
    if (!process_) Rebuild(QStringLiteral("開催日の索引が壊れているため、作り直します"));
}
