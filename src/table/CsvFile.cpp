/*
 * Encodes the CSV text as asked and writes it through SaveFile, where the first failing step skips
 * the rest, Commit included.
 */
#include "table/CsvFile.h"

#include "data/SaveFile.h"
#include "qt/QtText.h"

bool SaveCsv(const std::string& nativePath, const std::string& sjisCsv, CsvEncoding encoding,
             QString* error) {
    QByteArray bytes;
    if (encoding == CsvEncoding::Utf8WithBom) {
        bytes = QByteArrayLiteral("\xEF\xBB\xBF") + FromSjis(sjisCsv).toUtf8();
    } else {
        // The explicit size carries embedded zero bytes along too.
        bytes = QByteArray(sjisCsv.data(), static_cast<qsizetype>(sjisCsv.size()));
    }
    SaveFile file(nativePath);
    if (!file.Open() || !file.Write(std::string_view(bytes.constData(), bytes.size())) ||
        !file.Commit()) {
        if (error) *error = FromUtf8(SaveErrorTexts(file.Cause(), file.Errno()).japanese);
        return false;
    }
    return true;
}
