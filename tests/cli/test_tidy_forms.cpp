// The analysis forms as processes: the tidy CSV and the season database give the same values
// for a small day whose fields the display form shows in its own way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "ShellRun.h"
#include "data/Sjis.h"
#include "store/SqliteLibrary.h"

namespace {

// The rows of a query, columns joined by "|", rows by "\n".
std::string Query(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Opening read-only does not create a missing file, so a database that was not written comes
    // back as error text. That text fails the caller's comparison and shows up in its message.
    if (Sqlite()->open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return "error: cannot open";
    sqlite3_stmt* statement = nullptr;
    std::string out;
    if (Sqlite()->prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is copied into the string before the close
        // below.
        out = std::string("error: ") + Sqlite()->errmsg(db);
    } else {
        for (int rows = 0; Sqlite()->step(statement) == SQLITE_ROW; ++rows) {
            // The newline goes before each row but the first, so the result has no trailing one:
            // two rows of one column read "a\nb".
            if (rows) out += "\n";
            for (int c = 0; c < Sqlite()->column_count(statement); ++c) {
                // A NULL pointer stands for SQL NULL and becomes an empty cell, the same as an
                // empty text. Queries that must tell the two apart wrap the column in quote().
                // SQLite may reuse the buffer at the next step, so the text is copied at once.
                const unsigned char* text = Sqlite()->column_text(statement, c);
                out +=
                    (c ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
            }
        }
        Sqlite()->finalize(statement);
    }
    Sqlite()->close_v2(db);
    return out;
}

// The fields of a CSV line, quotes undone.
std::vector<std::string> Fields(const std::string& line) {
    // Starting with one empty field means that n separating commas give n + 1 fields, and an empty
    // line gives one. For example a,"b,c" gives a and b,c.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A doubled quote inside quotes has to be tested before the single one, which would close
        // the field. The extra ++i skips the second of the pair, so "x""y" reads as x"y.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            fields.back() += '"', ++i;
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// The same value in both forms: equal texts, or equal numbers however they are written.
bool SameValue(const std::string& a, const std::string& b) {
    // Equal texts settle names and pairs of empty cells. Otherwise both texts must be numbers to
    // their last character: "57.0" equals "57", but "57kg" does not. strtod also stops at the
    // terminator for an empty text and returns 0, so the empty() tests keep a missing value from
    // passing as 0.
    if (a == b) return true;
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA);
    const double y = std::strtod(b.c_str(), &endB);
    return !a.empty() && !b.empty() && *endA == '\0' && *endB == '\0' && x == y;
}

// A final newline adds no empty line, while empty lines in between are kept: "a\n\nb\n" gives
// three lines. The line counts in the tests rest on this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    return lines;
}

// Each test gets its own temporary directory for the day's files, the database and the program's
// settings, so no state passes from one test to the next.
class TidyFormsTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, which matters because Query calls
    // through Sqlite() without checking it.
    void SetUp() override { ASSERT_TRUE(Sqlite()) << "libsqlite3 cannot be loaded"; }

    // The arguments become part of a shell command, so callers put paths in single quotes
    // themselves. The XDG variables point into the test's directory, which keeps the user's own
    // settings and data out of the result.
    Result Run(const std::string& args) {
        return RunShell("XDG_CONFIG_HOME='" + dir_.Path("config") + "' XDG_DATA_HOME='" +
                            dir_.Path("data") + "' XDG_CACHE_HOME='" + dir_.Path("cache") +
                            "' " KEBARIO_EXE " " + args,
                        dir_.Path("stderr.txt"));
    }

    // A runner of the second variant (KYB) at 東京 with 重適性 and 負担重量 as given.
    static std::string Runner(const char* race, const char* horse, const char* heavy,
                              const char* weight) {
        // Offsets count from 0: the place code fills 0 and 1, the six characters of the race 2 to
        // 7, and the horse number starts at 8. Each Put works on the line the one before it
        // returned.
        std::string l = Put("05", 2, race);
        l = Put(l, 8, horse);
        l = Put(l, 18, "Horse" + std::string(horse));
        l = Put(l, 165, heavy);
        l = Put(l, 183, weight);
        return Line(l, kExtendedRunnerWidth);
    }

    // A programme line: 芝 右 内, 3歳 未勝利, the symbol, sex, designation and weight-rule
    // codes as given, then the race's name (Shift-JIS, padded to its field).
    static std::string Programme(const char* race, const char* rules, const std::string& name) {
        const std::string head =
            std::string("05") + race + "202612190955" + "1200" + "111" + "11" + "50" + rules + "0";
        // The head is 36 bytes long (2 + 6 + 12 + 4 + 3 + 2 + 2 + 4 + 1), so the name starts at
        // offset 36. This holds only while race has six characters and rules four.
        return Line(Put(head, 36, ToSjis(std::string_view(name))), kProgrammeWidth);
    }

    // 01R: 重適性 blank, 9 and 1; 負担重量 1.5, 57.0 and 57.5. 01R's name holds a blank, 02R's
    // starts with one; 01R's conditions end in a slash (no weight rule), 02R's begin with one
    // (an unlisted symbol) and end in one.
    std::string Day() {
        DayFiles day;
        day.runnerType = "KYB";
        // The one runner of 02R is what the choice of 01R must leave out: the tests on a single
        // race expect three runners, not four.
        day.runners = Runner("265301", "01", " ", "1.5") + Runner("265301", "02", "9", "570") +
                      Runner("265301", "03", "1", "575") + Runner("265302", "01", "2", "560");
        // The four digits are symbol, sex, designation and weight rule in that order. "0230" is
        // shown as 牝馬限定/○特指/ and "9010" as /○指/.
        day.programme = Programme("265301", "0230", "湖畔 ハンデキャップ") +
                        Programme("265302", "9010", " 湖畔");
        return WriteDay(dir_, day);
    }

    std::string ExportDb(const std::string& day) {
        const std::string db = dir_.Path("season.sqlite");
        const Result r = Run("--export-db '" + db + "' '" + day + "'");
        // The function returns a value, so a fatal assertion cannot be used here. After a failed
        // export the test goes on, and the queries on the path fail in turn.
        EXPECT_EQ(r.status, 0) << r.err;
        return db;
    }

    TempDir dir_;
};

TEST_F(TidyFormsTest, HeavyTrackWithoutDataIsEmptyInBothForms) {
    const std::string day = Day();
    // --codes adds the raw code beside the text. It keeps a blank field and code 9 apart, which
    // both have an empty text: they end in 0 and 9.
    const Result tidy = Run("--table 05 01R --columns 0,1,22 --tidy --codes '" + day + "'");
    ASSERT_EQ(tidy.status, 0) << tidy.err;
    const std::vector<std::string> lines = Lines(tidy.out);
    ASSERT_EQ(lines.size(), 4u) << tidy.out;
    EXPECT_EQ(lines[0],
              "日付,場コード,場名,レース,馬番,馬名,馬コード,枠番,重適性コード,"
              "重適性コード(コード)");
    // A blank field reads as code 0, as for every code item.
    EXPECT_TRUE(lines[1].ends_with(",,0")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with(",,9")) << lines[2];
    EXPECT_TRUE(lines[3].ends_with(",得意,1")) << lines[3];
    // quote() writes a missing value as NULL and a text in apostrophes, so this also proves that
    // the database holds NULL and not an empty text.
    EXPECT_EQ(
        Query(ExportDb(day),
              "SELECT 馬番, quote(重適性コード), quote(\"重適性コード(コード)\") FROM runners "
              "WHERE レース = 1 ORDER BY 馬番"),
        "1|NULL|0\n2|NULL|9\n3|'得意'|1");
    // The table keeps its "---" for no data.
    const Result shown = Run("--table 05 01R --columns 0,1,22 '" + day + "'");
    ASSERT_EQ(shown.status, 0) << shown.err;
    const std::vector<std::string> table = Lines(shown.out);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_TRUE(table[1].ends_with(",---")) << table[1];
    EXPECT_TRUE(table[2].ends_with(",---")) << table[2];
    EXPECT_TRUE(table[3].ends_with(",得意")) << table[3];
}

TEST_F(TidyFormsTest, WeightCarriedIsExactInBothForms) {
    const std::string day = Day();
    const Result tidy = Run("--table 05 01R --columns 0,1,36 --tidy '" + day + "'");
    ASSERT_EQ(tidy.status, 0) << tidy.err;
    const std::vector<std::string> lines = Lines(tidy.out);
    ASSERT_EQ(lines.size(), 4u) << tidy.out;
    // The field counts tenths, so the written "1.5" means 0.15 and "570" means 57.0. The second
    // decimal must survive, while whole tenths keep a single one.
    EXPECT_TRUE(lines[1].ends_with(",0.15")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with(",57.0")) << lines[2];
    EXPECT_TRUE(lines[3].ends_with(",57.5")) << lines[3];
    EXPECT_EQ(Query(ExportDb(day), "SELECT 負担重量 FROM runners WHERE レース = 1 ORDER BY 馬番"),
              "0.15\n57.0\n57.5");
    // The table shows one decimal, as it always has.
    const Result shown = Run("--table 05 01R --columns 0,1,36 '" + day + "'");
    ASSERT_EQ(Lines(shown.out).size(), 4u);
    // The double nearest to 0.15 lies just below it, so rounding to one decimal gives 0.1 and not
    // 0.2.
    EXPECT_TRUE(Lines(shown.out)[1].ends_with(",0.1")) << shown.out;
}

TEST_F(TidyFormsTest, RaceNamesLoseOnlyTheirPaddingAndRulesTheirOuterSlashes) {
    const std::string day = Day();
    const Result tidy = Run("--races --tidy '" + day + "'");
    ASSERT_EQ(tidy.status, 0) << tidy.err;
    const std::vector<std::string> lines = Lines(tidy.out);
    ASSERT_EQ(lines.size(), 3u) << tidy.out;
    // The blank within the name and the slash between two conditions stay, since only the outer
    // ones are dropped. The last field is the number of runners Day() wrote for the race, 3 here
    // and 1 for 02R.
    EXPECT_EQ(lines[1],
              "2026-12-19,05,東京,1,09:55,湖畔 ハンデキャップ,,1200,芝/内周/右周,"
              "3歳未勝利,牝馬限定/○特指,3");
    EXPECT_EQ(lines[2], "2026-12-19,05,東京,2,09:55,湖畔,,1200,芝/内周/右周,3歳未勝利,○指,1");
    EXPECT_EQ(Query(ExportDb(day), "SELECT レース, レース名, 規定 FROM races ORDER BY レース"),
              "1|湖畔 ハンデキャップ|牝馬限定/○特指\n2|湖畔|○指");
    // The display form keeps its slashes.
    const Result shown = Run("--races '" + day + "'");
    // The display form has no header line, so two races give two lines and index 0 is 01R.
    ASSERT_EQ(Lines(shown.out).size(), 2u) << shown.out;
    EXPECT_TRUE(Lines(shown.out)[0].ends_with("\t牝馬限定/○特指/")) << shown.out;
    EXPECT_TRUE(Lines(shown.out)[1].ends_with("\t/○指/")) << shown.out;
}

TEST_F(TidyFormsTest, EveryItemAlikeInTheTidyFormAndTheDatabase) {
    for (const std::string& day : {Day(), std::string(KEBARIO_SAMPLES_DIR "/KYB261219.txt")}) {
        const Result tidy = Run("--table --all --columns all --tidy --codes '" + day + "'");
        ASSERT_EQ(tidy.status, 0) << tidy.err;
        const std::vector<std::string> lines = Lines(tidy.out);
        ASSERT_GE(lines.size(), 2u);
        // Every item once, in order, under the names the database gives its columns.
        const std::vector<std::string> header = Fields(lines[0]);
        const std::string db = ExportDb(day);
        // Six identifying columns are left out here, but seven come first in the tidy header: 場名
        // is the one the database does not have. That is the 7 in the checks below.
        const std::vector<std::string> columns =
            Fields(Query(db,
                         "SELECT group_concat(name, ',') FROM pragma_table_info('runners') "
                         "WHERE name NOT IN ('日付', '場コード', 'レース', '馬番', '馬名', "
                         "'馬コード')"));
        ASSERT_EQ(header.size(), columns.size() + 7) << lines[0];  // 日付 ... 馬コード first
        EXPECT_EQ(std::vector<std::string>(header.begin() + 7, header.end()), columns);
        std::string select = "SELECT 場コード, レース, 馬番, 馬名";
        // The names need double quotes because some contain parentheses, such as 重適性コード(コード).
        for (const std::string& column : columns) select += ", \"" + column + "\"";
        std::map<std::string, std::vector<std::string>> stored;
        for (const std::string& row : Lines(Query(db, select + " FROM runners"))) {
            std::vector<std::string> cells;
            std::stringstream ss(row);
            for (std::string cell; std::getline(ss, cell, '|');) cells.push_back(cell);
            // getline gives no cell after a final "|", so a row ending in a NULL comes out short.
            // Resizing fills it up with empty cells and keeps the indexes below in range.
            cells.resize(4 + columns.size());
            stored[cells[0] + " " + cells[1] + " " + cells[2]] = cells;
        }
        // Both passes export to the same season.sqlite. Rows of the first day left under other
        // keys would make the second pass fail here.
        ASSERT_EQ(stored.size(), lines.size() - 1);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::vector<std::string> cells = Fields(lines[i]);
            ASSERT_EQ(cells.size(), header.size()) << lines[i];
            // The tidy form writes the place as 05 and the database as 5, so it goes through a
            // number: horse 3 of 東京 01R has the key "5 1 3" on both sides.
            const std::string key =
                std::to_string(std::stoi(cells[1])) + " " + cells[3] + " " + cells[4];
            // This must come before stored[key], which would insert an empty row for an unknown
            // key and make row[3] read past its end.
            ASSERT_TRUE(stored.count(key)) << key;
            const std::vector<std::string>& row = stored[key];
            EXPECT_EQ(cells[5], row[3]) << key;
            for (std::size_t c = 0; c < columns.size(); ++c)
                EXPECT_TRUE(SameValue(cells[7 + c], row[4 + c]))
                    << key << " " << columns[c] << ": " << cells[7 + c] << " / " << row[4 + c];
        }
    }
}

// The cells of each row of the guide's table of items, as their text reads.
std::vector<std::vector<std::string>> GuideItemRows() {
    std::ifstream in(KEBARIO_GUIDE);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string page = ss.str();
    const std::size_t start = page.find("<table id=\"item-list\">");
    const std::size_t end = page.find("</table>", start);
    std::vector<std::vector<std::string>> rows;
    // A missing file or table gives no rows, and the comparison of sizes in the test then fails.
    if (start == std::string::npos || end == std::string::npos) return rows;
    const std::string table = page.substr(start, end - start);
    for (std::size_t at = table.find("<tr>"); at != std::string::npos;
         at = table.find("<tr>", at + 1)) {
        const std::string row = table.substr(at, table.find("</tr>", at) - at);
        std::vector<std::string>& cells = rows.emplace_back();
        for (std::size_t cell = row.find("<t"); cell != std::string::npos;
             cell = row.find("<t", cell + 1)) {
            // The search for "<t" also meets the row's own "<tr>", which is passed over here.
            if (row.compare(cell, 3, "<td") != 0 && row.compare(cell, 3, "<th") != 0) continue;
            const std::size_t open = row.find('>', cell) + 1;
            std::string text = row.substr(open, row.find("</t", open) - open);
            // The ampersand comes last: "&amp;lt;" must read as the text "&lt;", and undoing it
            // first would turn that into "<".
            for (const auto& [entity, c] : {std::pair<std::string, std::string>{"&lt;", "<"},
                                            {"&gt;", ">"},
                                            {"&quot;", "\""},
                                            {"&#x27;", "'"},
                                            {"&amp;", "&"}})
                for (std::size_t e; (e = text.find(entity)) != std::string::npos;)
                    text.replace(e, entity.size(), c);
            cells.push_back(text);
        }
    }
    return rows;
}

TEST_F(TidyFormsTest, TheGuideListsTheItemsAsTheProgramDoes) {
    const Result items = Run("--items");
    ASSERT_EQ(items.status, 0) << items.err;
    const std::vector<std::string> lines = Lines(items.out);
    ASSERT_EQ(lines.size(), 57u);  // the header and items 0 to 55
    EXPECT_EQ(lines[0], "番号,見出し,名前,種類,ファイル");
    EXPECT_EQ(lines[1], "0,馬枠,馬番/枠,数,KYA");
    EXPECT_EQ(lines[22 + 1], "22,重適,重適性コード,コード,KYA");
    EXPECT_EQ(lines[35 + 1], "35,騎手名,騎手名,文字,KYB");
    EXPECT_EQ(lines[44 + 1], "44,CID素,CID素点,数,JO");
    EXPECT_EQ(lines[55 + 1], "55,馬具,馬具変更情報,コード,TY");
    // The guide's table is made from this output: on a change, its rows are these.
    std::string expected;
    // line refers into the vector, so comparing addresses picks out the header row even if another
    // line had the same text.
    for (const std::string& line : lines) {
        expected += "  <tr>";
        for (const std::string& cell : Fields(line))
            expected += (&line == &lines[0] ? "<th>" : "<td>") + cell +
                        (&line == &lines[0] ? "</th>" : "</td>");
        expected += "</tr>\n";
    }
    const std::vector<std::vector<std::string>> guide = GuideItemRows();
    // Equal sizes are required before guide[i] is read below. The message carries the full set of
    // rows to paste into the guide.
    ASSERT_EQ(guide.size(), lines.size()) << "the guide's rows should be:\n" << expected;
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(guide[i], Fields(lines[i])) << "the guide's rows should be:\n" << expected;
}

}  // namespace
