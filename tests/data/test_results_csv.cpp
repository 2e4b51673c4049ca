// The races' results read from a CSV: the finish texts and their spellings, the payouts' and
// times' forms, dead heats, races not run yet, and the rows that refuse the whole file.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/ResultsCsv.h"

namespace {

// Feeds small CSV texts to ReadResultsCsv and checks both the results it gives to import and the
// report it writes about the rows. Days holds the runners that rows are matched against and hands
// them out through the lookup callback, for one date only. One wraps a single cell in an otherwise
// valid two-row race, so the table tests can vary one column at a time. The later tests read whole
// files with dead heats, repeated rows, unrun races and refusals, and the last one fills the cells
// with random bytes.
const std::string kDay = "2026-12-19";

// 2026-12-19: 東京 11R with eight runners (ウマ1 to ウマ8), 中山 1R with three.
struct Days {
    // A key is venue, race and horse number, so the row "05,11,8" matches {5, 11, 8}. The number
    // of runners entered for a race is also the highest finish its rows may give: 8 for 東京 11R.
    Days() {
        for (int h = 1; h <= 8; ++h) day.runners[{5, 11, h}] = "ウマ" + std::to_string(h);
        for (int h = 1; h <= 3; ++h) day.runners[{6, 1, h}] = "ナカ" + std::to_string(h);
    }
    // The callback answers null for another date, which is how a day counts as not found. The
    // pointer it gives is into this object, so a temporary Days is enough for one read: it lives
    // until the full expression ends.
    ResultsCsvResult Read(const std::string& csv) {
        return ReadResultsCsv(
            csv, kDay, [this](const std::string& date) { return date == kDay ? &day : nullptr; });
    }
    DayRunners day;
};

// 東京 11R horse 1 with one cell under the heading given, the race's winner beside it.
ResultsCsvResult One(const std::string& heading, const std::string& cell) {
    // The 着順 column may stand only once, so it is added only when it is not itself the heading
    // under test. For 単勝 and 1230 the rows become 05,11,1,"1230",1 and 05,11,2,,2; for 着順 and 3
    // they become 05,11,1,"3" and 05,11,2,1.
    const std::string finish = heading == "着順" ? "" : ",1";
    // The cell is quoted so that a comma inside it, as in 1,230, does not split it into two
    // columns. There is no date column, so the rows belong to the day passed to the reader.
    return Days().Read("場,R,馬番," + heading + (finish.empty() ? "" : ",着順") + "\n05,11,1,\"" +
                       cell + "\"" + finish + "\n05,11,2," + (heading == "着順" ? "1" : ",2") +
                       "\n");
}

TEST(ResultsCsv, ReadsEveryFinishTextAndRefusesTheRest) {
    struct Case {
        const char* text;
        FinishStatus status;
        int finish;  // -1: refused
        // Part of the Japanese reason expected. A text here marks the case as refused even when
        // finish is not -1, as for １２, which reads as a number but exceeds the field of 8.
        const char* says = "";
    };
    using S = FinishStatus;
    const Case cases[] = {
        {"3", S::Placed, 3},
        {"１２", S::Placed, 0, "頭数 (8 頭) を超えています"},  // read, but beyond the field
        {"８", S::Placed, 8},
        {"1着", S::Placed, 1},
        {"１着", S::Placed, 1},
        {" 5 ", S::Placed, 5},
        {"取消", S::Scratched, 0},
        {"取り消し", S::Scratched, 0},
        {"取消し", S::Scratched, 0},
        {"出走取消", S::Scratched, 0},
        {"除外", S::Excluded, 0},
        {"競走除外", S::Excluded, 0},
        {"中止", S::DidNotFinish, 0},
        {"競走中止", S::DidNotFinish, 0},
        {"落馬", S::DidNotFinish, 0},
        {"失格", S::Disqualified, 0},
        {"降着", S::Placed, -1, "降着の馬には確定した着順の数字を"},
        {"19", S::Placed, -1, "着順「19」は着順ではありません"},
        {"0", S::Placed, -1, "着順ではありません"},
        {"1位", S::Placed, -1, "着順ではありません"},
        {"取", S::Placed, -1, "着順ではありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ResultsCsvResult r = One("着順", c.text);
        if (c.finish < 0 || *c.says) {
            EXPECT_FALSE(r.report.ok);
            ASSERT_EQ(r.report.refusedRows.size(), 1u);
            EXPECT_EQ(r.report.refusedRows[0].line, 2);
            EXPECT_NE(r.report.refusedRows[0].reason.japanese.find(c.says), std::string::npos)
                << r.report.refusedRows[0].reason.japanese;
            // Horse 2's row is good, yet nothing is imported: one refused row holds back the whole
            // file.
            EXPECT_TRUE(r.import.results.empty());
            continue;
        }
        ASSERT_TRUE(r.report.ok) << ResultsReportText(r.report);
        // Horse 1 under test and horse 2, the winner. Horse 1 comes first, so index 0 is the
        // cell's own result.
        ASSERT_EQ(r.import.results.size(), 2u);
        EXPECT_EQ(r.import.results[0].status, c.status);
        EXPECT_EQ(r.import.results[0].finish, c.finish);
        // The CSV has no name column, so this name can only come from the day's runners.
        EXPECT_EQ(r.import.results[0].horseName, "ウマ1");
    }
}

TEST(ResultsCsv, ReadsPayoutsPopularityAndTimesInTheirForms) {
    struct Case {
        const char* heading;
        const char* cell;
        std::optional<double> value;  // none: empty; refused when refused is set
        bool refused = false;
    };
    // Full-width digits and commas, yen signs and 円 all read as the plain number. Times become
    // seconds: 1:34.5 is 60 + 34.5 = 94.5, and 2:01.0 is 121. After a minute the seconds need two
    // digits and must stay below 60, so 1:4.5 and 1:75.0 are refused.
    const Case cases[] = {
        {"単勝", "1230", 1230},
        {"単勝", "1,230", 1230},
        {"単勝", "1230円", 1230},
        {"単勝", "¥1,230", 1230},
        {"単勝", "￥１，２３０円", 1230},
        {"単勝配当", "100", 100},
        {"単勝", "", std::nullopt},
        {"単勝", "-", std::nullopt},
        {"複勝", "340", 340},
        {"複勝", "12.3", std::nullopt, true},
        {"複勝", "50", std::nullopt, true},
        {"複勝", "abc", std::nullopt, true},
        {"複勝", "1,", std::nullopt, true},
        {"人気", "4", 4},
        {"人気", "4番人気", 4},
        {"人気", "x", std::nullopt, true},
        {"走破タイム", "1:34.5", 94.5},
        {"走破タイム", "1.34.5", 94.5},
        {"タイム", "94.5", 94.5},
        {"走破タイム", "59.8", 59.8},
        {"走破タイム", "2:01.0", 121},
        {"走破タイム", "1:4.5", std::nullopt, true},
        {"走破タイム", "1:75.0", std::nullopt, true},
        {"走破タイム", "速い", std::nullopt, true},
        {"上がり", "34.2", 34.2},
        {"上がり3F", "３４．２", 34.2},
        {"上り", "3:34.2", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.heading) + " " + c.cell);
        const ResultsCsvResult r = One(c.heading, c.cell);
        if (c.refused) {
            EXPECT_FALSE(r.report.ok);
            ASSERT_EQ(r.report.refused, 1u);
            // The reason has to quote the cell as it was written, directly after the opening
            // bracket.
            EXPECT_NE(r.report.refusedRows[0].reason.japanese.find(std::string("「") + c.cell),
                      std::string::npos)
                << r.report.refusedRows[0].reason.japanese;
            continue;
        }
        ASSERT_TRUE(r.report.ok) << ResultsReportText(r.report);
        ASSERT_EQ(r.import.results.size(), 2u);
        const RunnerResult& got = r.import.results[0];
        const std::string h = c.heading;
        std::optional<double> value;
        // The prefixes gather the spellings of one column: 単勝 and 単勝配当, then 上がり, 上がり3F and 上り.
        // What is left for the last branch is 走破タイム and タイム.
        if (h.starts_with("単勝"))
            value = got.winPayout;
        else if (h == "複勝")
            value = got.placePayout;
        else if (h == "人気")
            value = got.popularity;
        else if (h.starts_with("上"))
            value = got.lastThree;
        else
            value = got.time;
        // An assertion that stops the case, because both optionals are dereferenced below on the
        // strength of it.
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value);
        }
    }
}

TEST(ResultsCsv, KeepsDeadHeatsAndLeavesOutRacesNotRun) {
    Days days;
    // Nine rows, of which seven match: runner 9 does not exist and 2026-12-20 has no runners.
    // Taking off the replaced row of horse 1 and the two rows of the unrun 中山 race leaves four
    // results.
    const ResultsCsvResult r = days.Read(
        "日付,場,R,馬番,馬名,着順,単勝,複勝,人気,騎手\n"
        "2026-12-19,05,11,3,,1,450,180,2,ヤマダ\n"
        "2026-12-19,05,11,5,,1,320,150,1,スズキ\n"  // a dead heat: both kept
        "2026-12-19,05,11,1,,2,,,,\n"
        "2026-12-19,05,11,1,,3,,200,,\n"  // again: this row is taken
        "2026-12-19,05,11,8,,取消,,,,\n"
        "2026-12-19,05,11,9,,4,,,,\n"  // no runner 9
        "2026-12-19,06,1,1,,,,,1,\n"   // 中山 1R: not run yet
        "2026-12-19,06,1,2,,,,,2,\n"
        "2026-12-20,05,11,1,,1,,,,\n");  // a day not found
    ASSERT_TRUE(r.report.ok) << ResultsReportText(r.report);
    // The day that was not found is missing here, although the CSV names it.
    EXPECT_EQ(r.import.dates, std::vector<std::string>{kDay});
    ASSERT_EQ(r.import.results.size(), 4u);
    const auto& results = r.import.results;
    // Results stand in the order of their keys, not of the rows: horse 1 comes first though its
    // rows follow those of 3 and 5. Its finish of 3 and place payout of 200 come from the later of
    // its two rows.
    EXPECT_EQ(results[0].key, (RunnerKey{kDay, 5, 11, 1}));
    EXPECT_EQ(results[0].finish, 3);
    EXPECT_EQ(results[0].placePayout, 200);
    EXPECT_EQ(results[1].finish, 1);
    EXPECT_EQ(results[1].winPayout, 450);
    EXPECT_EQ(results[2].finish, 1);
    EXPECT_EQ(results[2].popularity, 1);
    EXPECT_EQ(results[3].status, FinishStatus::Scratched);
    // The 馬名 cells are empty, and the name is still filled in from the day.
    EXPECT_EQ(results[3].horseName, "ウマ8");
    EXPECT_EQ(ResultsReportText(r.report),
              "読みこんだ行: 9\n"
              "一致した行: 7\n"
              "出走馬の見つからない行: 2 (2026-12-19 05 11R 9 ほか)\n"
              "重複した行: 1 (後の行を採用)\n"
              "着順のないレース: 1 (2026-12-19 06 01R、書きこみません)\n"
              "見つからない日: 2026-12-20\n"
              "読まなかった列: 騎手\n"
              "成績のあるレース: 1\n");
    EXPECT_EQ(ResultsReportTextEnglish(r.report).find("races without a finish: 1 (2026-12-19 06 "
                                                      "01R; not written)\n"),
              ResultsReportTextEnglish(r.report).find("races without"));
}

TEST(ResultsCsv, RefusesTheWholeFileAndNamesTheFirstFiveRows) {
    Days days;
    const ResultsCsvResult r = days.Read(
        "場,R,馬番,着順,単勝,走破タイム\n"
        "05,11,1,1,12.5,\n"  // 2: not yen
        "05,11,2,9,,\n"      // 3: beyond the eight runners
        "05,11,3,,,\n"       // 4: empty while the race has finishes
        "05,11,4,x,,\n"      // 5
        "05,11,5,2,,1:xx\n"  // 6
        "05,11,6,降着,,\n"   // 7
        "05,11,7,3,,1:35.0\n"
        "06,1,1,,,\n");  // a race not run yet is no refusal
    EXPECT_FALSE(r.report.ok);
    EXPECT_TRUE(r.import.results.empty());
    EXPECT_TRUE(r.import.dates.empty());
    EXPECT_EQ(r.report.refused, 6u);
    EXPECT_EQ(ResultsReportText(r.report),
              "2 行目: 単勝「12.5」は払戻金 (100 円につき何円) ではありません。\n"
              "3 行目: 着順 9 が 2026-12-19 05 11R の頭数 (8 頭) を超えています。\n"
              "4 行目: 着順が空です (2026-12-19 05 11R のほかの馬には着順があります)。\n"
              "5 行目: 着順「x」は着順ではありません (1〜18、取消・除外・中止・失格のどれか)。\n"
              "6 行目: 走破タイム「1:xx」はタイム (1:34.5 か 94.5) ではありません。\n"
              "ほかに 1 行\n"
              "8 行中 6 行を取りこめません。\n");
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // English text begins with this line.
    EXPECT_EQ(ResultsReportTextEnglish(r.report).rfind(
                  "line 2: 単勝 \"12.5\" is no payout (yen for 100 yen).\n", 0),
              0u);

    // The heading's own refusals, as the figures' are told.
    for (const auto& [csv, says] : std::vector<std::pair<std::string, std::string>>{
             {"場,R,馬番,単勝\n05,11,1,100\n", "(1 行目) に「着順」の列がありません"},
             {"場,R,馬番,着順,着\n", "見出し「着順」の列が二つあります"},
             {"R,馬番,着順\n", "「場」(または「開催場所」) の列がありません"},
             {"", "見出しの行がありません"}}) {
        SCOPED_TRACE(csv);
        const ResultsCsvResult h = Days().Read(csv);
        EXPECT_FALSE(h.report.ok);
        EXPECT_EQ(ResultsReportText(h.report), h.report.error + "\n");
        EXPECT_NE(h.report.error.find(says), std::string::npos) << h.report.error;
    }
}

// Cells of any bytes beside keys that match: every one either read or refused by its row.
TEST(ResultsCsv, AnyCellsEndWithoutACrash) {
    // A fixed seed gives the same cells on every run, so a failure can be repeated.
    std::mt19937 random(23);
    // Bytes are drawn one at a time, so the multi-byte characters here mostly arrive in pieces.
    // Quotes and line breaks are among them, so a row may break apart or swallow the next one.
    const std::string alphabet = "0123456789,.:;-\"\n\r 着取消円¥１２\x81\xFF";
    for (int k = 0; k < 300; ++k) {
        std::string csv = "場,R,馬番,着順,単勝,複勝,人気,走破タイム,上がり\n";
        for (int row = 0; row < 4; ++row) {
            // Horses 1 to 9: number 9 has no runner, so unmatched rows occur as well.
            csv += "05,11," + std::to_string(1 + random() % 9);
            for (int c = 0; c < 6; ++c) {
                csv += ',';
                for (std::size_t n = random() % 6; n > 0; --n)
                    csv += alphabet[random() % alphabet.size()];
            }
            csv += '\n';
        }
        Days days;
        const ResultsCsvResult r = days.Read(csv);
        // These hold whatever the bytes were: a failed read carries an error text, a refused row
        // leaves no results, and no finish exceeds the eight runners.
        EXPECT_EQ(r.report.ok, r.report.error.empty());
        EXPECT_TRUE(!r.report.refused || r.import.results.empty());
        for (const RunnerResult& result : r.import.results) EXPECT_LE(result.finish, 8);
    }
}

}  // namespace
