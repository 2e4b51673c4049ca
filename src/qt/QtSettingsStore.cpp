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
    return ToUtf8(v.toString());
}

void QtSettingsStore::SetInt(std::string_view section, std::string_view name, int value) {
    if (!readOnly_) settings_.setValue(Key(section, name), value);
}

void QtSettingsStore::SetText(std::string_view section, std::string_view name,
                              std::string_view value) {
    if (!readOnly_) settings_.setValue(Key(section, name), FromUtf8(value));
}
