#include "table/CsvFile.h"

#include <QSaveFile>

#include "qt/QtText.h"

bool SaveCsv(const QString& path, const std::string& sjisCsv, CsvEncoding encoding,
             QString* error) {
    QByteArray bytes;
    if (encoding == CsvEncoding::Utf8WithBom) {
        bytes = QByteArrayLiteral("\xEF\xBB\xBF") + FromSjis(sjisCsv).toUtf8();
    } else {
        bytes = QByteArray(sjisCsv.data(), static_cast<qsizetype>(sjisCsv.size()));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}
