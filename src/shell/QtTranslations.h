#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>
#include <memory>

// Qt's own texts (dialog buttons, the file, print and page set-up dialogs) in the language of
// locale, from Qt's catalogues in dir; Japanese when Qt has none for that language, as the
// rest of the program speaks Japanese. Null only when not even the Japanese catalogue is there.
std::unique_ptr<QTranslator> LoadQtTranslator(const QLocale& locale, const QString& dir);

// Installs the translator for the user's locale from Qt's own catalogue folder.
void InstallQtTranslations();
