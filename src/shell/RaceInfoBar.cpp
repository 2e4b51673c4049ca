/*
 * Builds the band with the track, race condition and race memo boxes and the column set list, and
 * keeps the memo fitted to its box. raceMemo_ holds the full text, while the label shows only a
 * one-line cut of it. A new memo and a resize of the label both lead to ShowRaceMemo, which cuts
 * again from the full text. Opening the memo is left to whoever receives raceMemoRequested.
 */
#include "shell/RaceInfoBar.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <functional>

namespace {

const QString kRaceMemoTip = QStringLiteral("ﾚｰｽﾒﾓ");

// Resizes with its text cut again to the new width; with the focus it shows a focus frame and
// opens the memo at Enter, Space or a double click.
class MemoLabel : public QLabel {
  public:
    using QLabel::QLabel;
    std::function<void()> onResize;
    std::function<void()> onOpen;

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        if (onResize) onResize();
    }
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
            event->modifiers() == Qt::NoModifier && onOpen) {
            // Returning without the base call leaves the event accepted, so the key does not
            // travel on to the parent widget.
            onOpen();
            return;
        }
        QLabel::keyPressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (onOpen) onOpen();
        QLabel::mouseDoubleClickEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (!hasFocus()) return;
        // In the highlight colour, as a focused line edit's frame: some styles draw a focus
        // rectangle only after a key was pressed.
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        // A one-pixel pen draws one pixel beyond the rectangle's width and height: 80 wide is
        // drawn as 79 to cover pixels 0 to 79.
        painter.drawRect(contentsRect().adjusted(0, 0, -1, -1));
    }
};

}  // namespace

CRaceInfoBar::CRaceInfoBar(QWidget* parent)
    : CDialogBar(QStringLiteral("ﾚｰｽ情報"), 443, 16, 27, parent) {
    setObjectName(QStringLiteral("raceInfoBar"));
    trackBox_ = AddTextBox("trackBox", Place(2, 2, 77, 12), QStringLiteral("ﾄﾗｯｸ情報表示"),
                           QStringLiteral("ﾄﾗｯｸ情報"));
    conditionsBox_ = AddTextBox("conditionsBox", Place(87, 2, 200, 12),
                                QStringLiteral("ﾚｰｽ条件表示"), QStringLiteral("ﾚｰｽ条件"));
    auto* memo = new MemoLabel(Page());
    memo->onResize = [this] { ShowRaceMemo(); };
    memo->onOpen = [this] { emit raceMemoRequested(); };
    // A label takes no focus by default; without this the key handler and the focus frame would
    // never come into play.
    memo->setFocusPolicy(Qt::StrongFocus);
    // Set before the geometry, because a resize runs ShowRaceMemo, which uses raceMemoBox_.
    raceMemoBox_ = memo;
    raceMemoBox_->setObjectName(QStringLiteral("raceMemoBox"));
    raceMemoBox_->setGeometry(Place(295, 2, 82, 12));
    raceMemoBox_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    raceMemoBox_->setTextFormat(Qt::PlainText);
    raceMemoBox_->setStatusTip(QStringLiteral("ﾚｰｽﾒﾓ表示"));
    raceMemoBox_->setToolTip(kRaceMemoTip);
    columnSetBox_ = new QComboBox(Page());
    columnSetBox_->setObjectName(QStringLiteral("columnSetBox"));
    columnSetBox_->setGeometry(Place(381, 1, 60, 14));
    columnSetBox_->setStatusTip(QStringLiteral("表示項目の組み合わせ（列ｾｯﾄ）を切り替えます"));
    columnSetBox_->setToolTip(QStringLiteral("列ｾｯﾄ"));
    columnSetBox_->setFocusPolicy(Qt::StrongFocus);
}

void CRaceInfoBar::SetRaceMemo(const QString& memo) {
    // An empty first memo also returns here; the constructor has already set the tip for that
    // case.
    if (memo == raceMemo_) return;
    raceMemo_ = memo;
    ShowRaceMemo();
}

void CRaceInfoBar::ShowRaceMemo() {
    QString line = raceMemo_;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Keeps 4 pixels free: a contents width of 120 leaves 116 for the text and its ellipsis.
    const int room = raceMemoBox_->contentsRect().width() - 4;
    raceMemoBox_->setText(raceMemoBox_->fontMetrics().elidedText(line, Qt::ElideRight, room));
    // The tip carries the uncut memo with its line breaks.
    raceMemoBox_->setToolTip(raceMemo_.isEmpty() ? kRaceMemoTip : raceMemo_);
}
