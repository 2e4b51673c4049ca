#include "qt/QtSettingsStore.h"

#include "qt/AppIdentity.h"
#include "qt/QtText.h"

namespace {
QString Key(std::string_view section, std::string_view name) {
    return FromUtf8(section) + QLatin1Char('/') + FromUtf8(name);
}
}  // namespace

QtSettingsStore::QtSettingsStore(bool readOnly)
    : settings_(QSettings::IniFormat, QSettings::UserScope, OrganisationName(), ApplicationName()),
      readOnly_(readOnly) {}

int QtSettingsStore::GetInt(std::string_view section, std::string_view name, int defaultValue) {
    bool ok = false;
    int value = settings_.value(Key(section, name), defaultValue).toInt(&ok);
    return ok ? value : defaultValue;
}

std::string QtSettingsStore::GetText(std::string_view section, std::string_view name,
                                     std::string_view defaultValue) {
    QVariant v = settings_.value(Key(section, name));
    if (!v.isValid()) return std::string(defaultValue);
    // Bytes that are not UTF-8 (a path) are stored as a byte array.
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().toStdString();
    // A hand-written value with commas and no quotes reads as a list: the same text again.
    if (v.typeId() == QMetaType::QStringList)
        return ToUtf8(v.toStringList().join(QLatin1Char(',')));
    return ToUtf8(v.toString());
}

void QtSettingsStore::SetInt(std::string_view section, std::string_view name, int value) {
    if (!readOnly_) settings_.setValue(Key(section, name), value);
}

void QtSettingsStore::SetText(std::string_view section, std::string_view name,
                              std::string_view value) {
    if (readOnly_) return;
    const QString text = FromUtf8(value);
    // UTF-8 stays a plain text as ever; other bytes would be lost in a text, so they go as bytes.
    if (text.toUtf8() == QByteArrayView(value.data(), static_cast<qsizetype>(value.size())))
        settings_.setValue(Key(section, name), text);
    else
        settings_.setValue(Key(section, name),
                           QByteArray(value.data(), static_cast<qsizetype>(value.size())));
}
