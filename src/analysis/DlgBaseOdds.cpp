#include "analysis/DlgBaseOdds.h"

#include <QFontMetrics>
#include <QMetaObject>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <climits>
#include <utility>

#include "analysis/HorseLabel.h"
#include "data/FileTypes.h"
#include "document/NuvraDoc.h"
#include "qt/FontSetup.h"
#include "qt/QtText.h"
#include "qt/RgbColour.h"

namespace {

// The three panels: left edge of the fill, left and right edges of a row.
constexpr int kWinX = 0, kWinLeft = 1, kWinRight = 60;
constexpr int kPlaceX = 61, kPlaceLeft = 61, kPlaceRight = 121;
constexpr int kQuinellaX = 122, kQuinellaLeft = 122, kQuinellaRight = 181;
constexpr int kAxisLabelX = 142;
const QColor kSeparator(128, 128, 128);
const QColor kMarkColour(Qt::white);

// The gap between a row's number and its odds, which stand at the right.
int MarkRoom(const QFontMetrics& metrics, const OddsRow& row, int left, int right) {
    const int w = metrics.horizontalAdvance(FromSjis(row.label.text));
    return right - metrics.horizontalAdvance(QString::fromLatin1(row.oddsText)) - 1 -
           (left + w + 1);
}

}  // namespace

QString CDlgBaseOdds::NoOddsText() {
    return QStringLiteral("このﾚｰｽのｵｯｽﾞはありません");
}

CDlgBaseOdds::CDlgBaseOdds(CNuvraDoc& doc, QWidget* owner)
    : CToolWindow(owner, QSize(106, 237), QPoint(kCanvasX, kCanvasY),
                  QSize(kCanvasWidth, kCanvasHeight)),
      doc_(doc) {
    setObjectName(QStringLiteral("oddsWindow"));
    setWindowTitle(QStringLiteral("基準ｵｯｽﾞ"));
    const QString up = QStringLiteral("▲"), down = QStringLiteral("▼");
    // The headings only name the panels.
    MakeButton("winHeading", QStringLiteral("単勝"), {1, 0, 34, 13});
    MakeButton("placeHeading", QStringLiteral("複勝"), {36, 0, 34, 13});
    quinellaHeading_ = MakeButton("quinellaHeading", QStringLiteral("連勝"), {71, 0, 34, 13});
    // Win and place have no axis: their arrows never enable.
    MakeButton("winUp", up, {1, 14, 34, 10})->setEnabled(false);
    MakeButton("placeUp", up, {36, 14, 34, 10})->setEnabled(false);
    nextAxis_ = MakeButton("nextAxis", up, {71, 14, 34, 10});
    MakeButton("winDown", down, {1, 227, 34, 10})->setEnabled(false);
    MakeButton("placeDown", down, {36, 227, 34, 10})->setEnabled(false);
    previousAxis_ = MakeButton("previousAxis", down, {71, 227, 34, 10});
    connect(nextAxis_, &QPushButton::clicked, this, &CDlgBaseOdds::NextAxis);
    connect(previousAxis_, &QPushButton::clicked, this, &CDlgBaseOdds::PreviousAxis);
    nextAxis_->setFocus();
    RenderCanvas();
    doc_.AddView(this);
}

CDlgBaseOdds::~CDlgBaseOdds() {
    doc_.RemoveView(this);
}

void CDlgBaseOdds::OnUpdate(DocChange change) {
    if (change == DocChange::Race) Refresh();
    // The marks beside the numbers; the odds stay as loaded.
    if (change == DocChange::Notes) RedrawCanvas();
}

QPushButton* CDlgBaseOdds::MakeButton(const char* name, const QString& text, QRect du) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(DialogUnits(du.x(), du.y(), du.width(), du.height()));
    // The hands belong to the body; over a button the pointer is the usual one.
    button->setCursor(Qt::ArrowCursor);
    return button;
}

bool CDlgBaseOdds::Refresh() {
    // Every refresh starts from black panels, also one that then fails, and shows them at once:
    // a failed refresh must not leave the previous race's odds on screen.
    whiteColumn_ = {false, false, false};
    winRows_.clear();
    placeRows_.clear();
    quinellaRows_.clear();
    odds_ = RaceOdds{};
    noOddsForRace_ = false;
    if (!doc_.Day().fileEnabled[kOz]) {
        RedrawCanvas();
        return false;
    }
    const OddsLoad result = LoadRaceOdds(doc_, odds_);
    if (FoundRecord(result))
        quinellaHeading_->setText(FromSjis(QuinellaHeading(odds_.runnerCount)));
    if (result != OddsLoad::Loaded) {
        // Told once a day: every race after a missing one would say it again.
        const bool tell = doc_.FirstNoOddsOfDay();
        if (result == OddsLoad::NoOddsRecords) {
            // The file gave no odds for any race: nothing is left to look up.
            doc_.ForgetBaseOdds();
        } else {
            // Only this race lacks them; the day's other races keep theirs.
            noOddsForRace_ = true;
        }
        // A file read again by itself shows it in the panel only: the user asked for nothing.
        if ((tell || result == OddsLoad::NoOddsRecords) && !doc_.ReadingAgain()) TellNoOdds();
        RedrawCanvas();
        return false;
    }
    axisHorse_ = 1;
    nextAxis_->setEnabled(true);
    previousAxis_->setEnabled(true);
    winRows_ = WinRows(odds_, doc_.Rows());
    placeRows_ = PlaceRows(odds_, doc_.Rows());
    quinellaRows_ = QuinellaRows(odds_, doc_.Rows(), displayForm_, axisHorse_);
    quinellaForm_ = displayForm_;
    RedrawCanvas();
    return true;
}

void CDlgBaseOdds::TellNoOdds() {
    // Queued: the refresh runs inside the race change, and the main window names the new race
    // in its caption and bars only when that returns; the message must come after.
    QMetaObject::invokeMethod(
        this, [this] { doc_.GetNotifier().Notify(NoOddsMessage(), NotifyIcon::Error); },
        Qt::QueuedConnection);
}

void CDlgBaseOdds::RedrawQuinella() {
    // Nothing loaded (before the first good refresh or after a failed one): the panel stays
    // blank.
    quinellaRows_ = QuinellaRows(odds_, doc_.Rows(), displayForm_, axisHorse_);
    quinellaForm_ = displayForm_;
    whiteColumn_[2] = false;
    RedrawCanvas();
}

void CDlgBaseOdds::NextAxis() {
    axisHorse_ = ::NextAxis(odds_, axisHorse_);
    RedrawQuinella();
}

void CDlgBaseOdds::PreviousAxis() {
    axisHorse_ = ::PreviousAxis(odds_, axisHorse_);
    RedrawQuinella();
}

void CDlgBaseOdds::DrawRows(QPainter& painter, const std::vector<OddsRow>& rows, int left,
                            int right, bool bandFromSecondLine, int markPixels) const {
    const QFontMetrics metrics(painter.font());
    const int ascent = metrics.ascent();
    for (const OddsRow& row : rows) {
        const QString label = FromSjis(row.label.text);
        const int w = metrics.horizontalAdvance(label);
        const int h = metrics.height();
        const int y = kRowPitch * row.slot;
        if (row.axisBand) {
            // The axis: a band in its bracket colour across the panel, its number in the middle.
            // The standard form's heading band starts a pixel lower than the all form's.
            const int top = bandFromSecondLine ? y + 1 : y;
            painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, y + h - 2)),
                             ToQColor(row.label.box));
            painter.setPen(ToQColor(row.label.textColour));
            DrawCircledNumber(painter, label, QPoint(kAxisLabelX, y + 1 + ascent));
            continue;
        }
        painter.fillRect(QRect(left, y, w, h), ToQColor(row.label.box));
        painter.setPen(ToQColor(row.label.textColour));
        DrawCircledNumber(painter, label, QPoint(left, y + 1 + ascent));
        if (const WatchKind* kind = HorseWatchKind(doc_, row.horse))
            painter.fillRect(QRect(left, y + h - 2, w, 2), ToQColor(kind->colour));
        const QString odds = QString::fromLatin1(row.oddsText);
        const Mark mark = HorseMark(doc_, row.horse);
        if (mark != Mark::None) {
            // Beside the number, in the gap before the odds, at the window's one mark size;
            // left out where even that does not fit.
            const QString symbol = QString::fromUtf8(MarkSymbol(mark));
            QFont font = painter.font();
            font.setPixelSize(markPixels);
            if (QFontMetrics(font).horizontalAdvance(symbol) <=
                MarkRoom(metrics, row, left, right)) {
                painter.save();
                painter.setFont(font);
                painter.setPen(kMarkColour);
                painter.drawText(QPoint(left + w + 1, y + 1 + ascent), symbol);
                painter.restore();
            }
        }
        painter.setPen(ToQColor(row.oddsColour));
        const int textLeft = left + w + 5;
        painter.drawText(QRect(textLeft, y, right - textLeft, h),
                         Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip, odds);
    }
}

int CDlgBaseOdds::MarkPixelSize(const QFont& font) const {
    // One size for every mark in the window, whatever mark a horse carries or gets later: the
    // largest at which the widest mark fits beside the narrowest gap. Marks of different sizes
    // side by side read as different marks.
    const QFontMetrics metrics(font);
    int room = INT_MAX;
    const std::pair<const std::vector<OddsRow>*, std::pair<int, int>> panels[] = {
        {&winRows_, {kWinLeft, kWinRight}},
        {&placeRows_, {kPlaceLeft, kPlaceRight}},
        {&quinellaRows_, {kQuinellaLeft, kQuinellaRight}}};
    for (const auto& [rows, edges] : panels)
        for (const OddsRow& row : *rows)
            if (!row.axisBand)
                room = std::min(room, MarkRoom(metrics, row, edges.first, edges.second));
    constexpr int kSmallest = 8;
    for (int pixels : {font.pixelSize(), 10, kSmallest}) {
        if (pixels <= 0) continue;
        QFont sized = font;
        sized.setPixelSize(pixels);
        const QFontMetrics markMetrics(sized);
        int widest = 0;
        for (int m = 1; m < kMarkCount; ++m)
            widest = std::max(
                widest, markMetrics.horizontalAdvance(QString::fromUtf8(MarkSymbol(Mark(m)))));
        if (widest <= room) return pixels;
    }
    return kSmallest;
}

void CDlgBaseOdds::DrawCanvas(QPainter& painter) {
    // The background: black panels between grey separators; a panel's first column stays
    // white, as in the stored picture, until the panel is first blackened.
    painter.fillRect(QRect(0, 0, kCanvasWidth, kCanvasHeight), Qt::black);
    painter.fillRect(QRect(60, 0, 1, kCanvasHeight), kSeparator);
    painter.fillRect(QRect(121, 0, 1, kCanvasHeight), kSeparator);
    const int firstColumns[] = {kWinX, kPlaceX, kQuinellaX};
    for (int panel = 0; panel < 3; ++panel)
        if (whiteColumn_[panel])
            painter.fillRect(QRect(firstColumns[panel], 0, 1, kCanvasHeight), Qt::white);
    painter.setFont(CanvasFont());
    const int markPixels = MarkPixelSize(painter.font());
    DrawRows(painter, winRows_, kWinLeft, kWinRight, false, markPixels);
    DrawRows(painter, placeRows_, kPlaceLeft, kPlaceRight, false, markPixels);
    DrawRows(painter, quinellaRows_, kQuinellaLeft, kQuinellaRight,
             quinellaForm_ == kQuinellaStandard, markPixels);
    if (noOddsForRace_) {
        // Across the panels, over the separators, so that it reads as one line.
        const QRect band(0, 0, kCanvasWidth, 2 * kRowPitch);
        painter.fillRect(band, Qt::black);
        painter.setPen(Qt::white);
        painter.drawText(band, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, NoOddsText());
    }
}
