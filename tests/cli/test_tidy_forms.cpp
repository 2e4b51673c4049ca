// The analysis forms as processes: the tidy CSV and the season database give the same values
// for a small day whose fields the display form shows in its own way.
#include <gtest/gtest.h>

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
    if (Sqlite()->open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return "error: cannot open";
    sqlite3_stmt* statement = nullptr;
    std::string out;
    if (Sqlite()->prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        out = std::string("error: ") + Sqlite()->errmsg(db);
    } else {
        for (int rows = 0; Sqlite()->step(statement) == SQLITE_ROW; ++rows) {
            if (rows) out += "\n";
            for (int c = 0; c < Sqlite()->column_count(statement); ++c) {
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

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    return lines;
}

class TidyFormsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(Sqlite()) << "libsqlite3 cannot be loaded"; }

    Result Run(const std::string& args) {
        return RunShell("XDG_CONFIG_HOME='" + dir_.Path("config") + "' XDG_DATA_HOME='" +
                            dir_.Path("data") + "' XDG_CACHE_HOME='" + dir_.Path("cache") +
                            "' " KEBARIO_EXE " " + args,
                        dir_.Path("stderr.txt"));
    }

    // A runner of the second variant (KYB) at 東京 with 重適性 and 負担重量 as given.
    static std::string Runner(const char* race, const char* horse, const char* heavy,
                              const char* weight) {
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
        return Line(Put(head, 36, ToSjis(std::string_view(name))), kProgrammeWidth);
    }

    // 01R: 重適性 blank, 9 and 1; 負担重量 1.5, 57.0 and 57.5. 01R's name holds a blank, 02R's
    // starts with one; 01R's conditions end in a slash (no weight rule), 02R's begin with one
    // (an unlisted symbol) and end in one.
    std::string Day() {
        DayFiles day;
        day.runnerType = "KYB";
        day.runners = Runner("265301", "01", " ", "1.5") + Runner("265301", "02", "9", "570") +
                      Runner("265301", "03", "1", "575") + Runner("265302", "01", "2", "560");
        day.programme = Programme("265301", "0230", "湖畔 ハンデキャップ") +
                        Programme("265302", "9010", " 湖畔");
        return WriteDay(dir_, day);
    }

    std::string ExportDb(const std::string& day) {
        const std::string db = dir_.Path("season.sqlite");
        const Result r = Run("--export-db '" + db + "' '" + day + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        return db;
    }

    TempDir dir_;
};

TEST_F(TidyFormsTest, HeavyTrackWithoutDataIsEmptyInBothForms) {
    const std::string day = Day();
    const Result tidy = Run("--table 05 01R --columns 0,1,22 --tidy --codes '" + day + "'");
    ASSERT_EQ(tidy.status, 0) << tidy.err;
    const std::vector<std::string> lines = Lines(tidy.out);
    ASSERT_EQ(lines.size(), 4u) << tidy.out;
    EXPECT_EQ(lines[0],
              "日付,場コード,場名,レース,馬番,馬名,馬コード,枠番,重適性ｺｰﾄﾞ,"
              "重適性ｺｰﾄﾞ(コード)");
    // A blank field reads as code 0, as for every code item.
    EXPECT_TRUE(lines[1].ends_with(",,0")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with(",,9")) << lines[2];
    EXPECT_TRUE(lines[3].ends_with(",得意,1")) << lines[3];
    EXPECT_EQ(Query(ExportDb(day),
                    "SELECT 馬番, quote(重適性ｺｰﾄﾞ), quote(\"重適性ｺｰﾄﾞ(コード)\") FROM runners "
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
    EXPECT_TRUE(lines[1].ends_with(",0.15")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with(",57.0")) << lines[2];
    EXPECT_TRUE(lines[3].ends_with(",57.5")) << lines[3];
    EXPECT_EQ(Query(ExportDb(day), "SELECT 負担重量 FROM runners WHERE レース = 1 ORDER BY 馬番"),
              "0.15\n57.0\n57.5");
    // The table shows one decimal, as it always has.
    const Result shown = Run("--table 05 01R --columns 0,1,36 '" + day + "'");
    ASSERT_EQ(Lines(shown.out).size(), 4u);
    EXPECT_TRUE(Lines(shown.out)[1].ends_with(",0.1")) << shown.out;
}

TEST_F(TidyFormsTest, RaceNamesLoseOnlyTheirPaddingAndRulesTheirOuterSlashes) {
    const std::string day = Day();
    const Result tidy = Run("--races --tidy '" + day + "'");
    ASSERT_EQ(tidy.status, 0) << tidy.err;
    const std::vector<std::string> lines = Lines(tidy.out);
    ASSERT_EQ(lines.size(), 3u) << tidy.out;
    EXPECT_EQ(lines[1],
              "2026-12-19,05,東京,1,09:55,湖畔 ハンデキャップ,,1200,芝/内周/右周,"
              "３歳未勝利,牝馬限定/○特指,3");
    EXPECT_EQ(lines[2], "2026-12-19,05,東京,2,09:55,湖畔,,1200,芝/内周/右周,３歳未勝利,○指,1");
    EXPECT_EQ(Query(ExportDb(day), "SELECT レース, レース名, 規定 FROM races ORDER BY レース"),
              "1|湖畔 ハンデキャップ|牝馬限定/○特指\n2|湖畔|○指");
    // The display form keeps its slashes.
    const Result shown = Run("--races '" + day + "'");
    ASSERT_EQ(Lines(shown.out).size(), 2u) << shown.out;
    EXPECT_TRUE(Lines(shown.out)[0].ends_with("\t牝馬限定/○特指/")) << shown.out;
    EXPECT_TRUE(Lines(shown.out)[1].ends_with("\t/○指/")) << shown.out;
}

}  // namespace
