#pragma once

// Runs programs for their output and reads back the PDF files they write (with pdftotext and
// pdfinfo), in the sheet's units of 0.1 mm.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

struct Run {
    int status;
    QByteArray out;
    QByteArray err;
};

inline Run Program(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000)) return {-1, {}, {}};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

#ifdef KEBARIO_BINARY
// The program built beside the test.
inline Run Kebario(const QStringList& args) {
    return Program(QStringLiteral(KEBARIO_BINARY), args);
}
#endif

// The text of one page (or all), white space removed: vertical texts come out one glyph a line.
inline QString PdfText(const QString& pdf, int page = 0) {
    QStringList args;
    if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << pdf << "-";
    QString text = QString::fromUtf8(Program("pdftotext", args).out);
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// The words of a page with their boxes, in 0.1 mm from the page's corner.
struct PdfWord {
    QString text;
    QRectF box;
};
inline std::vector<PdfWord> PdfWords(const QString& pdf, int page) {
    const QString html =
        QString::fromUtf8(Program("pdftotext", {"-bbox", "-f", QString::number(page), "-l",
                                                QString::number(page), pdf, "-"})
                              .out);
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    constexpr qreal kUnitsPerPoint = 254.0 / 72.0;
    std::vector<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.push_back(
            {m.captured(5), QRectF(topLeft * kUnitsPerPoint, bottomRight * kUnitsPerPoint)});
    }
    return words;
}

// The words whose centres lie in the area, top to bottom then left to right, joined.
inline QString TextIn(const std::vector<PdfWord>& words, const QRectF& area) {
    std::vector<PdfWord> found;
    for (const PdfWord& w : words)
        if (area.contains(w.box.center())) found.push_back(w);
    std::sort(found.begin(), found.end(), [](const PdfWord& a, const PdfWord& b) {
        return std::pair(a.box.top(), a.box.left()) < std::pair(b.box.top(), b.box.left());
    });
    QString text;
    for (const PdfWord& w : found) text += w.text;
    return text;
}

// A vertical text as a PDF reader extracts it: the vertical forms the font substitutes (ー
// running downward, turned brackets, small kana at the upper right) map back to no character.
inline QString AsExtractedVertically(QString text) {
    static const QRegularExpression substituted(
        QStringLiteral("[ー（）「」、。ァィゥェォッャュョヮヵヶぁぃぅぇぉっゃゅょゎ]"));
    return text.remove(substituted);
}

inline int PdfPages(const QString& pdf) {
    const QString info = QString::fromUtf8(Program("pdfinfo", {pdf}).out);
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
