/*
 * Builds a fixed-size about box without a layout: positions are given in dialog units and scaled
 * to pixels by the dialog font, while the pictures keep pixel sizes. The constructor creates all
 * child widgets, and they belong to the dialog. Clicking the icon opens the splash picture on top,
 * and OK closes the box.
 */
#include "shell/AboutDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <tuple>

#include "qt/AppIdentity.h"
#include "qt/DialogUnits.h"
#include "qt/FontSetup.h"
#include "qt/Pictures.h"
#include "shell/SplashDlg.h"
#include "shell/SupportAddress.h"

CAboutDlg::CAboutDlg(SettingsStore& settings, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("ケバリオのﾊﾞｰｼﾞｮﾝ情報"));
    const QFont dialogFont = DialogFont();
    setFont(dialogFont);
    // Must be built from the font the dialog shows, or the texts might not fit their boxes.
    const DialogUnitScale du(dialogFont);
    setFixedSize(du(0, 0, 171, 133).size());

    auto* icon = new QToolButton(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    icon->setAutoRaise(true);
    icon->setCursor(Qt::PointingHandCursor);
    icon->setIconSize(QSize(32, 32));
    icon->setIcon(SvgIcon(QStringLiteral(":/icons/kebario.svg"), QSize(32, 32)));
    // The icon's box is 20 x 20 units; centre the 32-pixel picture on it.
    const QRect iconBox = du(17, 20, 20, 20);
    // Half of 36 is 18: with the box centred at (60, 70) the button starts at (42, 52), which
    // leaves 2 pixels round the 32-pixel icon.
    icon->setGeometry(
        QRect(QPoint(0, 0), QSize(36, 36)).translated(iconBox.center() - QPoint(18, 18)));
    connect(icon, &QToolButton::clicked, this, &CAboutDlg::ShowPicture);

    auto text = [&](const QString& content, const QRect& box, const char* name = nullptr) {
        auto* label = new QLabel(content, this);
        if (name) label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(box);
        return label;
    };
    text(WindowCaption(), du(61, 10, 80, 8), "aboutTitle");
    text(QStringLiteral("Version %1（べーた版）").arg(ApplicationVersion()), du(54, 23, 79, 8),
         "aboutVersion");
    text(QStringLiteral("Nuvraﾃﾞｰﾀで一日のﾚｰｽを分析"), du(41, 36, 120, 8));
    text(QStringLiteral("(C) ") + OrganisationName(), du(56, 48, 93, 8));
    text(QStringLiteral("サポートHP："), du(15, 81, 107, 9));
    QLabel* address = text(SupportAddress(settings), du(21, 93, 132, 11), "supportAddress");
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);

    for (auto [resource, x, y] :
         {std::tuple{":/icons/horseshoe.svg", 65, 58}, std::tuple{":/icons/rosette.svg", 89, 60}}) {
        auto* deco = new QLabel(this);
        // Rendered for the screen's pixel ratio, so at ratio 2 the 16-pixel picture stays sharp.
        deco->setPixmap(
            RenderSvg(QString::fromLatin1(resource), QSize(16, 16), devicePixelRatioF()));
        // Only the corner is scaled from units, hence the zero width and height.
        deco->setGeometry(QRect(du(x, y, 0, 0).topLeft(), QSize(16, 16)));
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    ok->setGeometry(du(62, 112, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void CAboutDlg::ShowPicture() {
    // Can live on the stack, as exec returns only once the picture is closed.
    CSplashDlg picture(this, CSplashDlg::Kind::FromAboutBox);
    picture.exec();
}
