// The fan's figures read from a CSV: headings and key forms, numbers, encodings, refusals and
// what the report counts.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "data/Figures.h"
#include "data/Sjis.h"

namespace {

// The one day that the lookup below knows. It doubles as the default date in several cases and as
// the default argument of Value, so changing it means changing the dates spelled out in the CSV
// texts too.
const std::string kDay = "2026-12-19";

// 2026-12-19: 東京 11R with 7 アオゾラ and 8 ミナミカゼ, 中山 1R with 1 ヒカリ; no other day.
struct Days {
    // Each key is venue, race, horse, the order Value uses as well: {5, 11, 7} is venue 05, race
    // 11, horse 7.
    Days() {
        day.runners = {{{5, 11, 7}, "アオゾラ"}, {{5, 11, 8}, "ミナミカゼ"}, {{6, 1, 1}, "ヒカリ"}};
    }
    // The returned function holds this object's address and hands out a pointer to its day, so it
    // must not be used after the Days is gone.
    DayRunnersLookup Lookup() {
        return [this](const std::string& date) -> const DayRunners* {
            // Counted before the date is compared, so a day without runners leaves its trace too.
            // The tests on date parsing and on one question per date depend on that.
            ++asked[date];
            return date == kDay ? &day : nullptr;
        };
    }
    // An empty defaultDate means that there is none: a heading without 日付 is then refused. The
    // counts in asked add up over several reads, which is why the cases below each take a fresh
    // Days.
    FigureCsvResult Read(const std::string& csv, const std::string& defaultDate = "") {
        return ReadFigureCsv(csv, defaultDate, Lookup());
    }
    DayRunners day;
    std::map<std::string, int> asked;
};

// The date comes last here, though it is first in the key, so that it can be left out for kDay.
FigureValue Value(int venue, int race, int horse, double value, const std::string& date = kDay) {
    return {{date, venue, race, horse}, value};
}

TEST(FigureCsv, RecognisesEveryKeyHeadingAndForm) {
    struct Case {
        const char* name;
        std::string csv;
        std::string defaultDate;
        FigureValue expect;
    };
    // The spellings of date, venue, race and horse differ from case to case, yet all but the last
    // case must end in this same value: venue 5, race 11, horse 7, figure 1.
    const FigureValue east = Value(5, 11, 7, 1);
    const Case cases[] = {
        {"ISO date, two-digit codes", "日付,場,R,馬番,S\n2026-12-19,05,11,07,1\n", "", east},
        {"date as yymmdd", "日付,場,R,馬番,S\n261219,05,11,7,1\n", "", east},
        {"date as yyyymmdd", "日付,場,R,馬番,S\n20261219,05,11,7,1\n", "", east},
        {"date with slashes", "日付,場,R,馬番,S\n2026/12/19,5,11,7,1\n", "", east},
        {"date with a time, as a spreadsheet writes it",
         "日付,場,R,馬番,S\n2026/12/19 0:00,5,11,7,1\n", "", east},
        {"開催場所 with its list text", "日付,開催場所,R,馬番,S\n2026-12-19,05:東京,11,7,1\n", "",
         east},
        {"venue by name", "日付,場,R,馬番,S\n2026-12-19,東京,11,7,1\n", "", east},
        {"venue one digit", "日付,場,R,馬番,S\n2026-12-19,5,11,7,1\n", "", east},
        {"レース番号 with R", "日付,場,レース番号,馬番,S\n2026-12-19,05,11R,7,1\n", "", east},
        {"馬名 in place of 馬番", "日付,場,R,馬名,S\n2026-12-19,05,11,アオゾラ,1\n", "", east},
        {"馬名 with blanks", "日付,場,R,馬名,S\n2026-12-19,05,11,\u3000アオゾラ ,1\n", "", east},
        {"headings with blanks, full-width forms",
         "\u3000日付 ,\u3000場,Ｒ,馬番 ,S\n２０２６－１２－１９,０５：東京,１１Ｒ,７,１\n", "",
         east},
        {"no 日付: the default date", "場,R,馬番,S\n05,11,7,1\n", kDay, east},
        {"an empty 日付: the default date", "日付,場,R,馬番,S\n,05,11,7,1\n", kDay, east},
        {"the tidy form's keys",
         "日付,場コード,場名,レース,馬番,馬名,S\n2026-12-19,05,東京,11,7,アオゾラ,1\n", "", east},
        {"場名 alone", "日付,場名,レース,馬番,S\n2026-12-19,中山,1,1,1\n", "", Value(6, 1, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Days days;
        const FigureCsvResult r = days.Read(c.csv, c.defaultDate);
        ASSERT_TRUE(r.report.ok) << r.report.error;
        EXPECT_EQ(r.report.matched, 1u) << FigureReportText(r.report);
        ASSERT_EQ(r.import.figures.size(), 1u);
        EXPECT_EQ(r.import.figures[0].name, "S");
        // The braces make a vector of one element, so the comparison checks the key, the number
        // and that nothing else was kept.
        EXPECT_EQ(r.import.figures[0].values, std::vector{c.expect});
        // Dates come out in the ISO form, however the cell wrote them: 261219 and 2026/12/19 0:00
        // both give 2026-12-19.
        EXPECT_EQ(r.import.dates, std::vector{kDay});
    }
}

// A six-digit date takes its century as the data files' names do.
TEST(FigureCsv, ASixDigitDateTakesTheCenturyOfTheFileNames) {
    // The cases lie on both sides of the turn: 70 to 99 belong to the 1900s, 00 to 69 to the
    // 2000s.
    for (const auto& [text, date] : {std::pair{"991219", "1999-12-19"},
                                     {"701219", "1970-12-19"},
                                     {"691219", "2069-12-19"},
                                     {"001219", "2000-12-19"}}) {
        Days days;
        // The result is dropped on purpose: Days has no runners on these dates, so nothing could
        // match. The date handed to the lookup shows how the six digits were read.
        days.Read(std::string("日付,場,R,馬番,S\n") + text + ",05,11,7,1\n");
        EXPECT_EQ(days.asked.count(date), 1u) << text;
    }
}

// A key that cannot be read or found costs only its row: the file is still accepted and the row is
// counted as unmatched.
TEST(FigureCsv, KeyFormsThatNameNoRunner) {
    const char* rows[] = {
        "2026-12-19,05:中山,11,7",  // a code with another venue's name
        "2026-02-30,05,11,7",       // no such date
        "19-12-2026,05,11,7",
        "2026-12-19,05,11,19",  // no such horse that day
        "2026-12-19,05,12,7",   // nor race
        "2026-12-19,05,0,7",       "2026-12-19,05,11,7.5", "2026-12-19,渋谷,11,7",
    };
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        Days days;
        const FigureCsvResult r = days.Read(std::string("日付,場,R,馬番,S\n") + row + ",1\n");
        ASSERT_TRUE(r.report.ok);
        EXPECT_EQ(r.report.unmatched, 1u);
        // With no row matched the figure itself is left out, not merely its values. A matched row
        // whose cell is no number keeps the figure with an empty list, as the next test shows.
        EXPECT_TRUE(r.import.figures.empty());
    }
}

TEST(FigureCsv, ReadsNumbersWithTheirDecimals) {
    struct Case {
        std::string cell;
        bool number;
        double value;
        int decimals;
    };
    // Signs, full-width digits and a missing digit on one side of the point are accepted;
    // exponents, hex and a comma are not. In "\"1,2\"" the quotes keep the comma inside the cell,
    // so the number check sees it. Decimals are the digits written after the point, so "5." has 0,
    // and they stop at 6: 1.12345678 keeps its full value but reports 6.
    const Case cases[] = {
        {"85.2", true, 85.2, 1},
        {"-3", true, -3, 0},
        {"+1.25", true, 1.25, 2},
        {".5", true, 0.5, 1},
        {"-.5", true, -0.5, 1},
        {"5.", true, 5, 0},
        {" 007 ", true, 7, 0},
        {"１２．５", true, 12.5, 1},
        {"\u22121.5", true, -1.5, 1},  // the minus sign
        {"1.12345678", true, 1.12345678, 6},
        {"abc", false, 0, 0},
        {"\"1,2\"", false, 0, 0},
        {"1e3", false, 0, 0},
        {"--1", false, 0, 0},
        {".", false, 0, 0},
        {"-", false, 0, 0},
        {"1.2.3", false, 0, 0},
        {"0x10", false, 0, 0},
        {"inf", false, 0, 0},
        {"nan", false, 0, 0},
        {std::string(400, '9'), false, 0, 0},  // beyond a double
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        Days days;
        const FigureCsvResult r =
            days.Read("日付,場,R,馬番,S\n2026-12-19,05,11,7," + c.cell + "\n");
        ASSERT_TRUE(r.report.ok);
        // The row matches by its key alone; a bad cell is counted in notNumbers and does not make
        // the row unmatched.
        EXPECT_EQ(r.report.matched, 1u);
        EXPECT_EQ(r.report.notNumbers, c.number ? 0u : 1u);
        ASSERT_EQ(r.import.figures.size(), 1u);
        if (c.number) {
            ASSERT_EQ(r.import.figures[0].values.size(), 1u);
            EXPECT_DOUBLE_EQ(r.import.figures[0].values[0].value, c.value);
            EXPECT_EQ(r.import.figures[0].decimals, c.decimals);
        } else {
            EXPECT_TRUE(r.import.figures[0].values.empty());
        }
    }
    // A figure has the most decimals of its values; empty cells are counted apart.
    Days days;
    // Figure A has 1.5 and 2.25, so its decimals are the larger of 1 and 2. Figure B has one cell
    // with nothing in it and one with only a full-width blank; both count as empty, and B stays in
    // the list without values.
    const FigureCsvResult r =
        days.Read("日付,場,R,馬番,A,B\n2026-12-19,05,11,7,1.5,\n2026-12-19,05,11,8,2.25,\u3000\n");
    EXPECT_EQ(r.import.figures[0].decimals, 2);
    EXPECT_EQ(r.import.figures[1].decimals, 0);
    EXPECT_TRUE(r.import.figures[1].values.empty());
    EXPECT_EQ(r.report.empty, 2u);
    EXPECT_EQ(r.report.notNumbers, 0u);
}

TEST(FigureCsv, DetectsTheEncoding) {
    // The last heading is quoted because it contains a comma. That comma comes back full-width in
    // the figure's name, while the blank after it stays.
    const std::string utf8 =
        "日付,開催場所,レース番号,馬名,スピード指数,\"ペース, 前半\"\r\n"
        "2026-12-19,05:東京,11R,アオゾラ,85.5,-1\r\n"
        "2026-12-19,06:中山,1R,ヒカリ,70,2";  // no line end at the end
    // Decimals belong to the column: 85.5 and 70 together give 1, and -1 and 2 give 0.
    const std::vector<FigureImport::Column> expect = {
        {"スピード指数", 1, {Value(5, 11, 7, 85.5), Value(6, 1, 1, 70)}},
        {"ペース， 前半", 0, {Value(5, 11, 7, -1), Value(6, 1, 1, 2)}},
    };
    // The same text in three encodings must give the same import. ToSjis makes the third from the
    // first, so the texts cannot drift apart.
    for (const auto& [name, bytes] :
         std::map<std::string, std::string>{{"UTF-8", utf8},
                                            {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8},
                                            {"Shift-JIS", ToSjis(utf8)}}) {
        SCOPED_TRACE(name);
        Days days;
        const FigureCsvResult r = days.Read(bytes);
        ASSERT_TRUE(r.report.ok) << r.report.error;
        EXPECT_EQ(r.report.figureNames,
                  (std::vector<std::string>{"スピード指数", "ペース， 前半"}));
        ASSERT_EQ(r.import.figures.size(), 2u);
        for (std::size_t f = 0; f < 2; ++f) {
            EXPECT_EQ(r.import.figures[f].name, expect[f].name);
            EXPECT_EQ(r.import.figures[f].decimals, expect[f].decimals);
            EXPECT_EQ(r.import.figures[f].values, expect[f].values);
        }
    }
}

TEST(FigureCsv, RefusesWhatItCannotRead) {
    struct Case {
        const char* name;
        std::string csv;
        std::string defaultDate;
        const char* says;
    };
    const std::string head = "日付,場,R,馬番,S\n";
    // Each expected text is only a part of the message. An open quote is reported at the line
    // where it opens, not at the end of the file. Headings are compared without their outer
    // blanks, so "S" and " S " clash, and empty headings do not count as figures. Some literals
    // are split in two because a hex escape would otherwise take in a following letter such as
    // "a".
    const Case cases[] = {
        {"empty file", "", "", "見出しの行がありません"},
        {"blank lines only", "\r\n , \n\n", "", "見出しの行がありません"},
        {"no 場", "日付,R,馬番,S\n", "", "「場」(または「開催場所」) の列がありません"},
        {"no R", "日付,場,馬番,S\n", "", "「R」(または「レース番号」) の列がありません"},
        {"neither 馬番 nor 馬名", "日付,場,R,S\n", "", "「馬番」(または「馬名」) の列がありません"},
        {"no 日付 and no default", "場,R,馬番,S\n", "", "「日付」の列がありません"},
        {"a data row for a heading", "2026-12-19,05,11,7,1\n", "", "(1 行目) に「場」"},
        {"keys only", "日付,場,R,馬番,,\n", "", "指数の列がありません"},
        {"two figures of one name", "日付,場,R,馬番,S, S \n", "", "見出し「S」の列が二つあります"},
        {"a result's name", "日付,場,R,馬番,成績:着順\n", "", "見出し「成績:着順」は使えません"},
        {"a key twice", "日付,場,開催場所,R,馬番,S\n", "", "「場」と「開催場所」は同じ鍵の列です"},
        {"a quote left open", head + "2026-12-19,05,11,7,\"1\n2026-12-19,05,11,8,2\n", "",
         "2 行目: 引用符"},
        {"a quote inside a field", head + "2026-12-19,05,11,7,1\n2026-12-19,05,1\"1,8,2\n", "",
         "3 行目: 引用符"},
        {"text after a closing quote", head + "2026-12-19,05,11,7,\"1\"2\n", "", "2 行目: 引用符"},
        {"a quote open in the heading", "日付,場,R,馬番,\"S\n", "", "1 行目: 引用符"},
        {"an escape in a heading", "日付,場,R,馬番,\"S\x1B[2J\"\n", "",
         "1 行目: 見出しの 5 列目に制御文字 U+001B があります"},
        {"a BEL in a heading", "日付,場,R,馬番,A,S\x07\n", "", "見出しの 6 列目に制御文字 U+0007"},
        {"UTF-16",
         "\xFF\xFE"
         "a\0b\0",
         "", "文字コードが UTF-16 です"},
        {"a UTF-8 heading over Shift-JIS rows", head + "2026-12-19,05,11,\x83\x41,1\n", "",
         "見出しは UTF-8 ですが、2 行目から下は UTF-8 ではありません"},
        {"too large", head + std::string(kMaxFigureCsvBytes, ' '), "", "大きすぎます"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Days days;
        const FigureCsvResult r = days.Read(c.csv, c.defaultDate);
        EXPECT_FALSE(r.report.ok);
        EXPECT_NE(r.report.error.find(c.says), std::string::npos) << r.report.error;
        EXPECT_FALSE(r.report.errorEnglish.empty());
        EXPECT_TRUE(r.import.figures.empty());
        EXPECT_TRUE(r.import.dates.empty());
        // A refused file's report is the error alone, without any counts.
        EXPECT_EQ(FigureReportText(r.report), r.report.error + "\n");
    }
}

TEST(FigureCsv, CountsWhatDidNotMatchAndTheLastRowWins) {
    Days days;
    // Thirteen lines follow the heading and one is blank, which leaves 12 rows. Three match (horse
    // 7 twice, horse 8 once) and nine do not.
    const FigureCsvResult r = days.Read(
        "日付,場,R,馬番,馬名,スピード,ペース\n"
        "2026-12-19,05,11,7,,80,x\n"
        "2026-12-19,05,11,8,,75,1.5\n"
        "\n"                             // a blank line is no row
        "2026-12-19,05,11,7,,82,\n"      // again: this one is kept
        "2026-12-19,05,11,19,,60,1\n"    // no runner 19
        "2026-12-19,05,12,1,,60,1\n"     // no race 12
        "261219,東京,11R,\"1\",,60,1\n"  // no runner 1
        "2026-12-31,05,11,7,,60,1\n"     // a day without its runner file
        "2026-12-31,05,11,8,,60,1\n"
        "2026-13-01,05,11,7,,60,1\n"  // no such date
        "2026-12-19,99,11,7,,60,1\n"  // a venue not held
        "2026-12-19,xx,11,7,,60,-\n"
        "2026-12-19,05,11,\"\",,60,1\n");
    ASSERT_TRUE(r.report.ok) << r.report.error;
    const FigureImportReport& report = r.report;
    EXPECT_EQ(report.rows, 12u);
    EXPECT_EQ(report.matched, 3u);
    EXPECT_EQ(report.unmatched, 9u);
    EXPECT_EQ(report.duplicates, 1u);
    // Cells are counted whether or not their values are kept: the x stands in a row that a later
    // one replaces, and the - in a row whose venue is unknown. The one empty cell is the pace in
    // the second row of horse 7.
    EXPECT_EQ(report.notNumbers, 2u);
    EXPECT_EQ(report.empty, 1u);
    EXPECT_EQ(report.missingDays, std::vector<std::string>{"2026-12-31"});
    // The first five unmatched rows are named, in file order and with their keys in one common
    // form: the row written 261219,東京,11R appears as 2026-12-19 05 11R 1. Rows of 2026-12-31 are
    // passed over, since that day is listed in missingDays; 2026-13-01 is no date, so it is named
    // here and never reaches the lookup.
    EXPECT_EQ(report.unmatchedExamples,
              (std::vector<std::string>{"2026-12-19 05 11R 19", "2026-12-19 05 12R 1",
                                        "2026-12-19 05 11R 1", "2026-13-01 05 11R 7",
                                        "2026-12-19 99 11R 7"}));
    // The lookup is asked once a date.
    EXPECT_EQ(days.asked, (std::map<std::string, int>{{"2026-12-19", 1}, {"2026-12-31", 1}}));

    EXPECT_EQ(r.import.dates, std::vector{kDay});
    ASSERT_EQ(r.import.figures.size(), 2u);
    // The order of the values is compared too.
    EXPECT_EQ(r.import.figures[0].values, (std::vector{Value(5, 11, 7, 82), Value(5, 11, 8, 75)}));
    // The later row of 7 had no pace: its earlier one is not kept either.
    EXPECT_EQ(r.import.figures[1].values, std::vector{Value(5, 11, 8, 1.5)});
    EXPECT_EQ(r.import.figures[1].decimals, 1);

    // The full text is fixed here, so any change of wording or line order must be made here as
    // well. ほか follows the examples because two more rows, those with venue xx and with no horse,
    // could have been named.
    EXPECT_EQ(FigureReportText(report),
              "読みこんだ行: 12\n"
              "一致した行: 3\n"
              "出走馬の見つからない行: 9 (2026-12-19 05 11R 19、2026-12-19 05 12R 1、"
              "2026-12-19 05 11R 1、2026-13-01 05 11R 7、2026-12-19 99 11R 7 ほか)\n"
              "重複した行: 1 (後の行を採用)\n"
              "数値でないセル: 2\n"
              "空のセル: 1\n"
              "見つからない日: 2026-12-31\n"
              "指数: スピード, ペース\n");
    // The English text is checked more loosely: as many lines as the Japanese one, 8, and one
    // phrase.
    const std::string english = FigureReportTextEnglish(report);
    EXPECT_EQ(std::count(english.begin(), english.end(), '\n'), 8);
    EXPECT_NE(english.find("rows matched: 3\n"), std::string::npos) << english;
}

TEST(FigureCsv, NamesUnmatchedRowsByTheirCells) {
    Days days;
    // A name is looked up within its race only, so アオゾラ of venue 5, race 11 is not found in venue
    // 6, race 1. The last row is not refused although it has no date: the 日付 column exists, so
    // just that row fails, and a ? takes the place of its date.
    const FigureCsvResult r = days.Read(
        "日付,場,R,馬名,S\n"
        "2026-12-19,05,11,ミナミカゼ,1\n"
        "2026-12-19,05,11,キタカゼ,1\n"  // no such horse in the race
        "2026-12-19,06,1,アオゾラ,1\n"   // a horse of another race
        ",05,11,アオゾラ,1\n");          // no date, and no default
    EXPECT_EQ(r.report.matched, 1u);
    EXPECT_EQ(r.report.unmatchedExamples,
              (std::vector<std::string>{"2026-12-19 05 11R キタカゼ", "2026-12-19 06 01R アオゾラ",
                                        "? 05 11R アオゾラ"}));
    // Three unmatched rows all fit among the examples, so nothing is left for ほか to stand for.
    EXPECT_EQ(FigureReportText(r.report).find("ほか"), std::string::npos);
    // Only the rows of days not found: none is named, the day is.
    Days other;
    // The default date is a day that the lookup does not know. The count is then followed directly
    // by the line end, with no empty brackets.
    const FigureCsvResult missing = other.Read("場,R,馬番,S\n05,11,7,1\n", "2026-12-20");
    EXPECT_EQ(missing.report.unmatched, 1u);
    EXPECT_TRUE(missing.report.unmatchedExamples.empty());
    EXPECT_NE(FigureReportText(missing.report)
                  .find("出走馬の見つからない行: 1\n見つからない日: 2026-12-20\n"),
              std::string::npos)
        << FigureReportText(missing.report);
}

TEST(FigureCsv, QuotedFieldsAndLineEnds) {
    Days days;
    // A heading quoted over two lines, "" in a name, CR line ends, a row shorter than the
    // heading (its last cell empty), extra cells ignored, an empty heading's column ignored.
    const FigureCsvResult r = days.Read(
        "日付,場,R,馬番,\"スピ\r\nード\",\"A\"\"B\",\r"
        "2026-12-19,05,11,7,1,2,junk\r"
        "2026-12-19,05,11,8,3\r");
    ASSERT_TRUE(r.report.ok) << r.report.error;
    // The CR and the LF inside the quoted heading each become one blank, hence two in the name.
    // The heading's last comma opens a seventh, nameless column, which is where junk falls.
    EXPECT_EQ(r.report.figureNames, (std::vector<std::string>{"スピ  ード", "A\"B"}));
    EXPECT_EQ(r.report.rows, 2u);
    // Only the missing cell of the second figure counts: the nameless column is absent from that
    // row as well and adds nothing.
    EXPECT_EQ(r.report.empty, 1u);
    EXPECT_EQ(r.import.figures[0].values, (std::vector{Value(5, 11, 7, 1), Value(5, 11, 8, 3)}));
    EXPECT_EQ(r.import.figures[1].values, std::vector{Value(5, 11, 7, 2)});
}

TEST(FigureCsv, AnyBytesEndWithoutACrash) {
    // The fixed seed makes the same inputs on every run, so a failure can be repeated.
    std::mt19937 random(19);
    std::vector<std::string> inputs = {
        std::string(1 << 22, 'x'),                         // one long line
        "日付,場,R,馬番,S\n" + std::string(1 << 20, ','),  // a row of a million cells
        "日付,場,R,馬番,S\n2026-12-19,05,11,7," + std::string(1 << 20, '9') + "\n",
    };
    // Each round uses its random bytes twice: alone, where they must serve as the heading, and
    // behind a valid heading, where they stand as rows.
    for (int k = 0; k < 50; ++k) {
        std::string bytes(1 + random() % 2000, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        inputs.push_back(bytes);
        inputs.push_back("日付,場,R,馬番,S\n" + bytes);
    }
    for (const std::string& bytes : inputs) {
        Days days;
        const FigureCsvResult r = days.Read(bytes);
        // Whether such bytes are read or refused is left open; what must hold is that a refusal
        // comes with a message and a success without one, and that no row is counted as both
        // matched and unmatched.
        EXPECT_EQ(r.report.ok, r.report.error.empty());
        EXPECT_LE(r.report.matched + r.report.unmatched, r.report.rows);
    }
}

}  // namespace
