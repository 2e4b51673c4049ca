#pragma once

#include <QString>
#include <QTranslator>
#include <memory>

// Qt's own texts (dialog buttons, the file, print and page set-up dialogs) in Japanese, from
// Qt's catalogues in dir, whatever the user's locale: the rest of the program speaks Japanese
// only. Null when the Japanese catalogue is not there.
std::unique_ptr<QTranslator> LoadQtTranslator(const QString& dir);

// The Japanese texts of Qt's dialogs that Qt's own catalogue lacks (the print dialog's page
// list and duplex choices, the file dialog's file types). Installed after Qt's catalogue, so
// that it is asked first; it answers only for its own texts.
class QtMissingTexts : public QTranslator {
  public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// Installs Qt's Japanese catalogue from Qt's own catalogue folder, then the missing texts, and
// makes Japanese the default locale, whose names and units Qt's dialogs show. The program's own
// texts and numbers do not depend on it.
void InstallQtTranslations();
