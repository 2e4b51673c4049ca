/*
 * Finds a catalogue of Qt's own texts and installs it; the application object must exist first, as
 * it becomes the translator's owner.
 */
#include "shell/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

std::unique_ptr<QTranslator> LoadQtTranslator(const QLocale& locale, const QString& dir) {
    auto translator = std::make_unique<QTranslator>();
    const QString catalogue = QStringLiteral("qtbase");
    const QString separator = QStringLiteral("_");
    // For a ja_JP locale, load tries names such as qtbase_ja_JP and then the shorter qtbase_ja.
    if (translator->load(locale, catalogue, separator, dir)) return translator;
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), catalogue, separator, dir))
        return translator;
    return nullptr;
}

void InstallQtTranslations() {
    auto* app = QCoreApplication::instance();
    std::unique_ptr<QTranslator> translator =
        LoadQtTranslator(QLocale::system(), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!translator) return;
    // installTranslator does not take ownership, so the parent is set before release.
    translator->setParent(app);
    app->installTranslator(translator.release());
}
