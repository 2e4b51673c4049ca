// The fan's figures and the ranks as the document gives them: values that follow the horse
// through a sort, missing values in the sort and the rank, ties, and a race change.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CoreTestSupport.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "items/CodeTexts.h"
#include "items/Columns.h"
#include "table/CellFormat.h"

namespace {

// Race 11 at 東京, eight runners; IDM (item 5) of horse n is given by idm[n - 1] ("" blank).
std::string Runners(const std::vector<std::string>& idm) {
    std::string out;
    for (int horse = 1; horse <= 8; ++horse) {
        char number[4];
        std::snprintf(number, sizeof number, "%02d", horse);
        std::string line(kRunnerWidth, ' ');
        line.replace(0, 10, std::string("05265311") + number);
        line.replace(18, 6, "HORSE" + std::to_string(horse));
        const std::string& v = idm[horse - 1];
        line.replace(54 + 5 - v.size(), v.size(), v);
        out += line + "\r\n";
    }
    return out;
}

struct Figures : ::testing::Test, NewDocFixture {
    TempDir dir;
    MemoryUserStore store;
    int speed = FigureColumn("スピード");

    void SetUp() override {
        // Horse n's speed; horse 4 has none, 2 and 6 tie.
        const double speeds[8] = {50.5, 61, 40, 0, 55, 61, 45.25, -3};
        auto& values = store.figures["スピード"];
        values.decimals = 2;
        for (int horse = 1; horse <= 8; ++horse)
            if (horse != 4) values.values[{"2026-12-19", 5, 11, horse}] = speeds[horse - 1];
        // Another day's value is not this day's.
        store.figures["他の日"].values[{"2026-12-20", 5, 11, 1}] = 1;
        doc.SetUserStore(&store);
        const std::string path =
            dir.File("KYA261219.txt",
                     Runners({"  505", "  610", "", "  400", "  550", "  610", "", "  -30"}));
        doc.Day().fileEnabled[kKya] = true;
        ASSERT_TRUE(doc.ReadDataFile(path, kKya));
        doc.ChooseVenue(Sjis("05:東京"));
    }

    // The column's values down the rows, by horse number: "1=50.5 2=61 ..." ("-" for none).
    std::string Down(int column) {
        std::string out;
        for (int row = 0; row < static_cast<int>(doc.Rows().size()); ++row) {
            const std::optional<double> v = doc.ColumnValue(row, column);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%d=%g ", doc.Rows()[row].horseNumber / 10,
                          v ? *v : -1.0);
            out += v ? buf : std::to_string(doc.Rows()[row].horseNumber / 10) + "=- ";
        }
        return out;
    }
};

TEST_F(Figures, ValuesBelongToTheHorseAndFollowItThroughASort) {
    EXPECT_EQ(Down(speed), "1=50.5 2=61 3=40 4=- 5=55 6=61 7=45.25 8=-3 ");
    EXPECT_EQ(doc.FigureDecimals(speed), 2);
    // Descending as a heading click sorts first; the missing value stands last, as kMissing
    // does for the items; equal keys stand in the engine's own order.
    ASSERT_TRUE(doc.SortByItem(true, speed, true));
    EXPECT_EQ(Down(speed), "6=61 2=61 5=55 1=50.5 7=45.25 3=40 8=-3 4=- ");
    ASSERT_TRUE(doc.SortByItem(false, speed, true));
    EXPECT_EQ(Down(speed).substr(0, 4), "4=- ");
    // A figure the day has no value of shows none, and sorts as all equal.
    const int other = FigureColumn("他の日");
    EXPECT_EQ(Down(other).find('='), 1u);
    EXPECT_EQ(Down(other).find("=1"), std::string::npos);
}

TEST_F(Figures, RanksShareTiesAndLeaveMissingValuesUnranked) {
    const int rank = RankColumnOf(speed);
    ASSERT_GE(rank, 0);
    EXPECT_EQ(Down(rank), "1=4 2=1 3=6 4=- 5=3 6=1 7=5 8=7 ");
    // The rank of an item, by the value its cell shows (a blank IDM reads 0.0 on 3 and 7).
    const int idmRank = RankColumnOf(5);
    EXPECT_EQ(Down(idmRank), "1=4 2=1 3=6 4=5 5=3 6=1 7=6 8=8 ");
    // Codes, texts and the horse number have no rank.
    for (int item : {0, 1, 11, 35}) EXPECT_EQ(RankColumnOf(item), -1) << item;
    // A sort by rank keeps the ranks with their horses; no rank stands first going up.
    doc.SortByItem(false, rank, true);
    EXPECT_EQ(Down(rank).substr(0, 4), "4=- ");
    EXPECT_EQ(Down(rank).substr(Down(rank).size() - 4), "8=7 ");
}

// In the window the top three of a figure or a rank column stand out in the code tables' high
// colours; ties share them, and the sheet's and the CSV's cell (FormatItem) stays white.
TEST_F(Figures, TopRanksShowInTheHighColours) {
    const Rgb top = kTopValueColour, high = kHighValueColour;
    // By horse: speed ranks 4 1 6 - 3 1 5 7, IDM ranks 4 1 6 5 3 1 6 8.
    const struct {
        int column;
        Rgb colours[8];
    } cases[] = {
        {speed, {kWhite, top, kWhite, kWhite, high, top, kWhite, kWhite}},
        {RankColumnOf(speed), {kWhite, top, kWhite, kWhite, high, top, kWhite, kWhite}},
        {RankColumnOf(5), {kWhite, top, kWhite, kWhite, high, top, kWhite, kWhite}},
        {5, {kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite}},  // IDM itself
        {FigureColumn("他の日"), {kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite}},
    };
    // In a sorted order too: the colour goes with the horse.
    for (bool sorted : {false, true}) {
        if (sorted) {
            ASSERT_TRUE(doc.SortByItem(true, speed, true));
        }
        for (const auto& c : cases) {
            for (int row = 0; row < static_cast<int>(doc.Rows().size()); ++row) {
                const int horse = doc.Rows()[row].horseNumber / 10;
                const CellText shown = FormatShownItem(doc, row, c.column);
                EXPECT_EQ(shown.colour, c.colours[horse - 1]) << c.column << " horse " << horse;
                EXPECT_EQ(shown.text, FormatItem(doc, row, c.column).text);
                EXPECT_EQ(FormatItem(doc, row, c.column).colour, kWhite);
            }
        }
    }
    // A code table's own colours are left as they are.
    EXPECT_EQ(ColumnRank(doc, 0, 11), 0);
}

TEST_F(Figures, AnImportIsSeenAfterTheFiguresAreReadAgain) {
    FigureImport import;
    import.dates = {"2026-12-19"};
    import.figures.push_back({"スピード", 0, { { {"2026-12-19", 5, 11, 4}, 70 } }});
    ASSERT_TRUE(store.PutFigures(import));
    // Replaced for the day: only horse 4 has a value now.
    doc.ReloadFigures();
    EXPECT_EQ(Down(speed), "1=- 2=- 3=- 4=70 5=- 6=- 7=- 8=- ");
    EXPECT_EQ(doc.FigureDecimals(speed), 0);
    ASSERT_TRUE(store.DeleteFigure("スピード"));
    doc.ReloadFigures();
    EXPECT_EQ(Down(speed), "1=- 2=- 3=- 4=- 5=- 6=- 7=- 8=- ");
}

// The results stand as columns like the figures: a finish, a payout only where the horse paid,
// nothing for a scratched horse, a time with its decimal; a figure of the fan's under a
// result's name does not stand in for it.
TEST_F(Figures, TheResultsAreColumnsLikeTheFigures) {
    EXPECT_TRUE(doc.ResultColumns().empty());  // no results yet: none offered
    auto result = [](int horse, FinishStatus status, int finish) {
        RunnerResult r;
        r.key = {"2026-12-19", 5, 11, horse};
        r.status = status;
        r.finish = finish;
        return r;
    };
    RunnerResult winner = result(3, FinishStatus::Placed, 1);
    winner.winPayout = 1230;
    winner.placePayout = 340;
    winner.time = 94.5;
    ResultsImport import{
        {"2026-12-19"},
        {winner, result(1, FinishStatus::Placed, 2), result(5, FinishStatus::Scratched, 0)}};
    ASSERT_TRUE(store.PutResults(import));
    store.figures["成績:着順"].values[{"2026-12-19", 5, 11, 8}] = 1;  // not the results
    doc.ReloadFigures();
    const std::vector<int> columns = doc.ResultColumns();
    ASSERT_EQ(columns.size(), std::size_t(kResultColumnCount));
    EXPECT_EQ(FigureName(columns[0]), "成績:着順");
    EXPECT_EQ(Down(columns[0]), "1=2 2=- 3=1 4=- 5=- 6=- 7=- 8=- ");
    EXPECT_EQ(Down(columns[1]), "1=- 2=- 3=1230 4=- 5=- 6=- 7=- 8=- ");
    EXPECT_EQ(Down(columns[4]), "1=- 2=- 3=94.5 4=- 5=- 6=- 7=- 8=- ");
    EXPECT_EQ(doc.FigureDecimals(columns[4]), 1);
    // Sorted as a figure is: going up, those without a finish first, then the winner.
    ASSERT_TRUE(doc.SortByItem(false, columns[0], true));
    const std::string up = Down(columns[0]);
    EXPECT_EQ(up.substr(up.size() - 8), "3=1 1=2 ");
}

}  // namespace
