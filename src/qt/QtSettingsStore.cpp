#include "qt/QtSettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryFile>
#include <cstdio>

#include "qt/AppIdentity.h"
#include "qt/QtText.h"

namespace {

QString Key(std::string_view section, std::string_view name) {
    return FromUtf8(section) + QLatin1Char('/') + FromUtf8(name);
}

// The ini file holds texts; a value reads back as the text (or list of texts) it was written as.
bool SameValue(const QVariant& a, const QVariant& b) {
    if (a.userType() == QMetaType::QStringList || b.userType() == QMetaType::QStringList)
        return a.toStringList() == b.toStringList();
    if (a.userType() == QMetaType::QByteArray || b.userType() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    return a.toString() == b.toString();
}

// A fresh name in dir: no QSettings has seen it, so reading it parses what is on the disk.
QString UnusedName(const QString& dir) {
    QTemporaryFile file(dir + QStringLiteral("/.settings-XXXXXX.ini"));
    if (!file.open()) return {};
    file.setAutoRemove(false);
    return file.fileName();
}

// A copy of the file under a fresh name, so that reading it parses what is on the disk now
// rather than what a QSettings of this process read before; empty when there is no file or
// it cannot be read.
QString ReadableCopy(const QString& path, const QString& dir) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return {};
    const QString copy = UnusedName(dir);
    QFile out(copy);
    if (copy.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() ||
        !out.flush()) {
        if (!copy.isEmpty()) QFile::remove(copy);
        return {};
    }
    return copy;
}

bool FlushToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool Rename(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

QtSettingsStore::QtSettingsStore(bool readOnly)
    : settings_(QSettings::IniFormat, QSettings::UserScope, OrganisationName(), ApplicationName()),
      readOnly_(readOnly) {
    if (readOnly_) return;
    for (const QString& key : settings_.allKeys()) seen_[key] = settings_.value(key);
}

QtSettingsStore::~QtSettingsStore() {
    Sync();
}

QVariant QtSettingsStore::Value(const QString& key) const {
    auto it = changes_.find(key);
    return it != changes_.end() ? it->second : settings_.value(key);
}

int QtSettingsStore::GetInt(std::string_view section, std::string_view name, int defaultValue) {
    const QVariant v = Value(Key(section, name));
    if (!v.isValid()) return defaultValue;
    bool ok = false;
    const int value = v.toInt(&ok);
    return ok ? value : defaultValue;
}

std::string QtSettingsStore::GetText(std::string_view section, std::string_view name,
                                     std::string_view defaultValue) {
    const QVariant v = Value(Key(section, name));
    if (!v.isValid()) return std::string(defaultValue);
    // Bytes that are not UTF-8 (a path) are stored as a byte array.
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().toStdString();
    // A hand-written value with commas and no quotes reads as a list: the same text again.
    if (v.typeId() == QMetaType::QStringList)
        return ToUtf8(v.toStringList().join(QLatin1Char(',')));
    return ToUtf8(v.toString());
}

void QtSettingsStore::SetInt(std::string_view section, std::string_view name, int value) {
    if (!readOnly_) changes_[Key(section, name)] = value;
}

void QtSettingsStore::SetText(std::string_view section, std::string_view name,
                              std::string_view value) {
    if (readOnly_) return;
    const QString text = FromUtf8(value);
    // UTF-8 stays a plain text as ever; other bytes would be lost in a text, so they go as bytes.
    if (text.toUtf8() == QByteArrayView(value.data(), static_cast<qsizetype>(value.size())))
        changes_[Key(section, name)] = text;
    else
        changes_[Key(section, name)] =
            QByteArray(value.data(), static_cast<qsizetype>(value.size()));
}

void QtSettingsStore::SetIntAlways(std::string_view section, std::string_view name, int value) {
    if (readOnly_) return;
    changes_[Key(section, name)] = value;
    always_.insert(Key(section, name));
}

bool QtSettingsStore::Sync() {
    if (readOnly_) return true;
    // A value set to what this instance read (or last wrote) is no change of its: another
    // instance's newer value of it stays.
    DropUnchanged(seen_, false);
    if (changes_.empty()) return true;
    const QString path = settings_.fileName();
    const QString dir = QFileInfo(path).path();
    if (!QDir().mkpath(dir)) return false;
    // One instance at a time reads, merges and replaces the file.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(5000)) return false;

    // Everything the file holds now, values of other versions and instances included, with
    // this instance's changes.
    std::map<QString, QVariant> expected;
    const QString current = ReadableCopy(path, dir);
    if (current.isEmpty() && QFileInfo::exists(path)) return false;
    if (!current.isEmpty()) {
        {
            QSettings now(current, QSettings::IniFormat);
            if (now.status() != QSettings::NoError) {
                QFile::remove(current);
                return false;
            }
            for (const QString& key : now.allKeys()) expected[key] = now.value(key);
            // Values the file holds already need no write: an exit that changed nothing
            // leaves the file (and the disk) alone.
            DropUnchanged(expected, true);
        }
        QFile::remove(current);
    }
    if (changes_.empty()) {
        seen_ = std::move(expected);
        settings_.sync();
        return true;
    }
    for (const auto& [key, value] : changes_) expected[key] = value;

    const QString written = UnusedName(dir);
    if (written.isEmpty()) return false;
    bool ok = true;
    {
        QSettings out(written, QSettings::IniFormat);
        for (const auto& [key, value] : expected) out.setValue(key, value);
        out.sync();
        ok = out.status() == QSettings::NoError;
    }
    // Read back under a new name: a short write is not always reported.
    const QString checked = ok ? UnusedName(dir) : QString();
    ok = ok && !checked.isEmpty() && Rename(written, checked);
    if (ok) {
        QSettings back(checked, QSettings::IniFormat);
        ok = back.status() == QSettings::NoError &&
             back.allKeys().size() == qsizetype(expected.size());
        for (auto it = expected.begin(); ok && it != expected.end(); ++it)
            ok = SameValue(back.value(it->first), it->second);
    }
    ok = ok && FlushToDisk(checked) && Rename(checked, path);
    if (!ok) {
        QFile::remove(written);
        if (!checked.isEmpty()) QFile::remove(checked);
        return false;
    }
    changes_.clear();
    always_.clear();
    seen_ = std::move(expected);
    settings_.sync();  // nothing pending: reads the new file
    return true;
}

void QtSettingsStore::DropUnchanged(const std::map<QString, QVariant>& view, bool onDisk) {
    for (auto it = changes_.begin(); it != changes_.end();) {
        const bool kept = !onDisk && always_.count(it->first) != 0;
        const auto stored = view.find(it->first);
        if (!kept && stored != view.end() && SameValue(stored->second, it->second)) {
            always_.erase(it->first);
            it = changes_.erase(it);
        } else {
            ++it;
        }
    }
}
