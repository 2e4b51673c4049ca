/*
 * Puts the texts of Qt's own dialogs into Japanese. InstallQtTranslations loads Qt's catalogue,
 * then installs a second translator that looks texts up in the fixed table here. Qt asks the
 * translator installed last first and takes the first non-null answer, so a text goes to the table
 * and then on to the catalogue. The application object must exist before that call, since both
 * translators are installed on it and owned by it.
 */
#include "shell/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <cstring>

namespace {

// context and source must equal what Qt passes byte for byte, so one changed full stop stops an
// entry from matching. A %1 has to stay in the translation, because the value is put in
// afterwards.
struct MissingText {
    const char* context;
    const char* source;
    const char* japanese;
};

// In the words of Qt's own Japanese catalogue (なし, 長辺綴じ, フォルダ ...), so that a dialog
// reads as one. The disambiguation is not compared: each source text has one sense here.
constexpr MissingText kMissingTexts[] = {
    {"QPrintSettingsOutput", "Pages", "ページ指定"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers "
     "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "ページまたはページの範囲をカンマで区切って指定します。範囲は二つの番号をハイフンで"
     "つないで指定します。例: 3,5-7,9 は 3, 5, 6, 7, 9 ページを印刷します。"},
    {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
    {"QPrintSettingsOutput", "Off", "なし"},
    {"QPrintSettingsOutput", "Long side binding", "長辺綴じ"},
    {"QPrintSettingsOutput", "Short side binding", "短辺綴じ"},
    {"QPrintPropertiesWidget", "Advanced", "詳細設定"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "競合しているオプションがあります。直してください。"},
    {"QPrintPropertiesDialog", "Page Setup Conflicts", "ページ設定の競合"},
    {"QPrintPropertiesDialog",
     "There are conflicts in page setup options. Do you want to fix them?",
     "ページ設定のオプションが競合しています。直しますか?"},
    {"QPrintPropertiesDialog", "Advanced Option Conflicts", "詳細設定の競合"},
    {"QPrintPropertiesDialog",
     "There are conflicts in some advanced options. Do you want to fix them?",
     "詳細設定のオプションが競合しています。直しますか?"},
    {"QPrintDialog", "Invalid Pages Definition", "ページ指定の誤り"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' "
     "to define ranges and make sure ranges do not intersect with each other.",
     "%1 は正しい書式ではありません。ページと範囲は ',' で区切り、範囲は '-' で表し、"
     "範囲どうしが重ならないようにしてください。"},
    {"QPrintDialog", "Duplex Settings Conflicts", "両面印刷の設定の競合"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
     "両面印刷の設定が競合しています。直しますか?"},
    // The file dialog's 種類 column.
    {"QAbstractFileIconProvider", "Folder", "フォルダ"},
    {"QAbstractFileIconProvider", "Drive", "ドライブ"},
    {"QAbstractFileIconProvider", "File", "ファイル"},
    {"QAbstractFileIconProvider", "%1 File", "%1 ファイル"},
    {"QAbstractFileIconProvider", "Shortcut", "ショートカット"},
    {"QAbstractFileIconProvider", "Alias", "エイリアス"},
};

}  // namespace

std::unique_ptr<QTranslator> LoadQtTranslator(const QString& dir) {
    auto translator = std::make_unique<QTranslator>();
    // Qt builds the file name from prefix, separator and language, as in qtbase_ja.qm. When the
    // load fails the translator is destroyed here, so a caller gets a loaded one or null.
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"), dir))
        return nullptr;
    return translator;
}

QString QtMissingTexts::translate(const char* context, const char* sourceText, const char*,
                                  int) const {
    // strcmp must not be given a null pointer.
    if (!context || !sourceText) return {};
    for (const MissingText& text : kMissingTexts)
        if (std::strcmp(text.context, context) == 0 && std::strcmp(text.source, sourceText) == 0)
            return QString::fromUtf8(text.japanese);
    // A null string, not an empty text, tells Qt to ask the next translator.
    return {};
}

void InstallQtTranslations() {
    auto* app = QCoreApplication::instance();
    std::unique_ptr<QTranslator> qt =
        LoadQtTranslator(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (qt) {
        // installTranslator does not take ownership, so the application becomes the parent before
        // release() lets go of the pointer.
        qt->setParent(app);
        app->installTranslator(qt.release());
    }
    app->installTranslator(new QtMissingTexts(app));
    // Qt's dialogs take the rest of their words from the default locale: the file types in the
    // file dialog, the page set-up's units (millimetres for the program's A4 sheet).
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}
