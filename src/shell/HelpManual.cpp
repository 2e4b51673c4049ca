/*
 * Finds the user guide on disk and hands it, or the home page's address, to an opener supplied by
 * the caller. FindManual returns both the guide it found and the place an installation uses, and
 * OpenManual chooses its message from the two. When the opener is not tried or returns false, a
 * modal box shows the path or address instead.
 */
#include "shell/HelpManual.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "qt/AppIdentity.h"

ManualPlace FindManual(const QString& programDir, const QString& sourceManual) {
    ManualPlace place;
    // A programDir of /opt/k/bin gives /opt/k/share/kebario/manual/index.html once cleanPath has
    // folded away "bin/..".
    place.installed =
        QDir::cleanPath(programDir + QStringLiteral("/../share/kebario/manual/index.html"));
    // Order matters: an installed guide wins over the source tree's.
    for (const QString& candidate : {place.installed, sourceManual}) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isFile()) {
            place.found = candidate;
            break;
        }
    }
    return place;
}

ManualPlace FindProgramManual() {
    return FindManual(QCoreApplication::applicationDirPath(),
                      QStringLiteral(KEBARIO_SOURCE_MANUAL));
}

namespace {

void ShowWhereToOpen(const QString& text, QWidget* parent) {
    QMessageBox box(QMessageBox::Information, ApplicationName(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("helpMessage"));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);  // so the path can be copied
    box.exec();
}

}  // namespace

bool OpenHomePage(const QString& address, const std::function<bool(const QUrl&)>& open,
                  QWidget* parent) {
    const QUrl url(address);
    // An empty or malformed address never reaches the opener and goes straight to the message.
    if (url.isValid() && !url.isEmpty() && open(url)) return true;
    ShowWhereToOpen(QStringLiteral("NuvraのHPを開くﾌﾟﾛｸﾞﾗﾑがありません。\n"
                                   "次のｱﾄﾞﾚｽをﾌﾞﾗｳｻﾞで開いてください:\n%1")
                        .arg(address),
                    parent);
    return false;
}

bool OpenManual(const ManualPlace& manual, const std::function<bool(const QUrl&)>& open,
                QWidget* parent) {
    if (!manual.found.isEmpty() && open(QUrl::fromLocalFile(manual.found))) return true;
    const QString text =
        manual.found.isEmpty()
            ? QStringLiteral("ﾍﾙﾌﾟのﾌｧｲﾙが見つかりません。\nｲﾝｽﾄｰﾙ先は次のとおりです:\n%1")
                  .arg(QDir::toNativeSeparators(manual.installed))
            : QStringLiteral(
                  "ﾍﾙﾌﾟを開くﾌﾟﾛｸﾞﾗﾑがありません。\n"
                  "次のﾌｧｲﾙをﾌﾞﾗｳｻﾞで開いてください:\n%1")
                  .arg(QDir::toNativeSeparators(manual.found));
    ShowWhereToOpen(text, parent);
    return false;
}
