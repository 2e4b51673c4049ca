#include "season/SeasonSchema.h"

#include <string_view>
#include <vector>

#include "data/Nfkc.h"
#include "items/ItemTable.h"
#include "items/TidyCells.h"

namespace {

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// The runners' item columns: a number item's value; a code item's text and code; a text.
std::string ItemColumns() {
    std::string out;
    for (int item = 2; item < kItemCount; ++item) {
        // The first version's names; the step to version 6 renames them.
        const std::string name = kItemTable[item].longName;
        if (IsNumberItem(item))
            out += ",\n  " + Quoted(name) + " REAL";
        else if (IsCodeItem(item))
            out += ",\n  " + Quoted(name) + " TEXT,\n  " + Quoted(name + "(コード)") + " INTEGER";
        else
            out += ",\n  " + Quoted(name) + " TEXT";
    }
    return out;
}

}  // namespace

const std::string& SeasonItemColumn(int item) {
    // Made once: a reader names every column of every query through these.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (int i = 0; i < kItemCount; ++i) out.push_back(NfkcText(kItemTable[i].longName));
        return out;
    }();
    static const std::string none;
    return item >= 2 && item < kItemCount ? names[static_cast<std::size_t>(item)] : none;
}

namespace {

constexpr std::string_view kCodeColumn = "(コード)";

// The name a column has among `to` that it has among `from` (an item's, or its code's).
std::string Renamed(const std::string& column, const std::string& (*from)(int),
                    const std::string& (*to)(int)) {
    const bool code = column.ends_with(kCodeColumn);
    const std::string_view name =
        std::string_view(column).substr(0, column.size() - (code ? kCodeColumn.size() : 0));
    for (int item = 2; item < kItemCount; ++item)
        if (name == from(item) && (!code || IsCodeItem(item)))
            return to(item) + (code ? std::string(kCodeColumn) : std::string());
    return column;
}

const std::string& LongName(int item) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (int i = 0; i < kItemCount; ++i) out.emplace_back(kItemTable[i].longName);
        return out;
    }();
    return names[static_cast<std::size_t>(item)];
}

}  // namespace

std::string SeasonColumnItemName(const std::string& column, int version) {
    return version < 6 ? column : Renamed(column, SeasonItemColumn, LongName);
}

std::string SeasonItemNameColumn(const std::string& longName, int version) {
    return version < 6 ? longName : Renamed(longName, LongName, SeasonItemColumn);
}

int SeasonItemColumnCount() {
    int n = 0;
    for (int item = 2; item < kItemCount; ++item) n += IsCodeItem(item) ? 2 : 1;
    return n;
}

namespace {

// The first version's tables.
std::string FirstSchema() {
    return "CREATE TABLE days (\n"
           "  日付 TEXT PRIMARY KEY,\n"
           "  ファイル TEXT NOT NULL,\n"
           "  レース数 INTEGER NOT NULL,\n"
           "  頭数 INTEGER NOT NULL\n"
           ");\n"
           "CREATE TABLE races (\n"
           "  日付 TEXT NOT NULL,\n"
           "  場コード INTEGER NOT NULL,\n"
           "  レース INTEGER NOT NULL,\n"
           "  場名 TEXT,\n"
           "  発走 TEXT,\n"
           "  レース名 TEXT,\n"
           "  グレード TEXT,\n"
           "  距離 INTEGER,\n"
           "  コース TEXT,\n"
           "  条件 TEXT,\n"
           "  規定 TEXT,\n"
           "  頭数 INTEGER NOT NULL,\n"
           "  タイトル TEXT,\n"
           "  発走行 TEXT,\n"
           "  コース行 TEXT,\n"
           "  条件行 TEXT,\n"
           "  日時 TEXT,\n"
           "  回次 TEXT,\n"
           "  レースコード INTEGER,\n"
           "  馬場コード INTEGER,\n"
           "  内外コード INTEGER,\n"
           "  回りコード INTEGER,\n"
           "  種別コード INTEGER,\n"
           "  条件コード INTEGER,\n"
           "  記号コード INTEGER,\n"
           "  性別コード INTEGER,\n"
           "  指定コード INTEGER,\n"
           "  重量コード INTEGER,\n"
           "  グレードコード INTEGER,\n"
           "  PRIMARY KEY (日付, 場コード, レース)\n"
           ") WITHOUT ROWID;\n"
           "CREATE TABLE runners (\n"
           "  日付 TEXT NOT NULL,\n"
           "  場コード INTEGER NOT NULL,\n"
           "  レース INTEGER NOT NULL,\n"
           "  馬番 INTEGER NOT NULL,\n"
           "  馬名 TEXT,\n"
           "  枠番 INTEGER" +
           ItemColumns() +
           ",\n"
           "  PRIMARY KEY (日付, 場コード, レース, 馬番)\n"
           ") WITHOUT ROWID;\n"
           "CREATE INDEX runners_horse ON runners (馬名);\n"
           "CREATE TABLE odds (\n"
           "  日付 TEXT NOT NULL,\n"
           "  場コード INTEGER NOT NULL,\n"
           "  レース INTEGER NOT NULL,\n"
           "  券種 TEXT NOT NULL,\n"
           "  馬番 INTEGER NOT NULL,\n"
           "  相手馬番 INTEGER NOT NULL,\n"
           "  ｵｯｽﾞ REAL,\n"
           "  PRIMARY KEY (日付, 場コード, レース, 券種, 馬番, 相手馬番)\n"
           ") WITHOUT ROWID;\n"
           "CREATE TABLE notes (\n"
           "  日付 TEXT NOT NULL,\n"
           "  場コード INTEGER NOT NULL,\n"
           "  レース INTEGER NOT NULL,\n"
           "  馬番 INTEGER NOT NULL,\n"
           "  馬名 TEXT,\n"
           "  印 TEXT,\n"
           "  メモ TEXT,\n"
           "  PRIMARY KEY (日付, 場コード, レース, 馬番)\n"
           ") WITHOUT ROWID;\n"
           "CREATE INDEX notes_horse ON notes (馬名);\n"
           "CREATE TABLE race_notes (\n"
           "  日付 TEXT NOT NULL,\n"
           "  場コード INTEGER NOT NULL,\n"
           "  レース INTEGER NOT NULL,\n"
           "  メモ TEXT,\n"
           "  PRIMARY KEY (日付, 場コード, レース)\n"
           ") WITHOUT ROWID;\n";
}

// Version 2: where each day's files were found, and the archives met with the day files they
// hold, so that a pass over unchanged folders (--incremental) need not read a file again.
constexpr const char* kFilesTables =
    "CREATE TABLE day_files (\n"
    "  日付 TEXT NOT NULL,\n"
    "  種類 TEXT NOT NULL,\n"
    "  場所 TEXT NOT NULL,\n"
    "  書庫 TEXT,\n"
    "  大きさ INTEGER NOT NULL,\n"
    "  更新 INTEGER NOT NULL,\n"
    "  PRIMARY KEY (日付, 種類)\n"
    ") WITHOUT ROWID;\n"
    "CREATE TABLE archives (\n"
    "  場所 TEXT PRIMARY KEY,\n"
    "  大きさ INTEGER NOT NULL,\n"
    "  更新 INTEGER NOT NULL\n"
    ") WITHOUT ROWID;\n"
    "CREATE TABLE archive_files (\n"
    "  書庫 TEXT NOT NULL,\n"
    "  場所 TEXT NOT NULL,\n"
    "  大きさ INTEGER NOT NULL,\n"
    "  更新 INTEGER NOT NULL,\n"
    "  PRIMARY KEY (書庫, 場所)\n"
    ") WITHOUT ROWID;\n";

// Version 3: the horse's code (eight digits, NULL for a horse without one), which tells
// namesakes apart. Added last to the tables, so that a file of version 2 takes it by ALTER
// TABLE and a new file has it in the same place.
constexpr const char* kHorseCodes =
    "ALTER TABLE runners ADD COLUMN 馬コード TEXT;\n"
    "ALTER TABLE notes ADD COLUMN 馬コード TEXT;\n"
    "CREATE INDEX runners_code ON runners (馬コード);\n";

// Version 4: the results the fan imported, one row a runner: 着順 NULL where 状態 says why
// (取消, 除外, 中止, 失格), the payouts in yen for 100 yen, NULL where none.
constexpr const char* kResults =
    "CREATE TABLE results (\n"
    "  日付 TEXT NOT NULL,\n"
    "  場コード INTEGER NOT NULL,\n"
    "  レース INTEGER NOT NULL,\n"
    "  馬番 INTEGER NOT NULL,\n"
    "  馬名 TEXT,\n"
    "  着順 INTEGER,\n"
    "  状態 TEXT,\n"
    "  単勝 INTEGER,\n"
    "  複勝 INTEGER,\n"
    "  人気 INTEGER,\n"
    "  走破タイム REAL,\n"
    "  上がり REAL,\n"
    "  PRIMARY KEY (日付, 場コード, レース, 馬番)\n"
    ") WITHOUT ROWID;\n";

// Version 5: the fan's own figures, one row a runner and figure, and each race's start as an
// ISO 8601 time taken from the programme's own date (2026-12-19T15:40), beside 発走.
constexpr const char* kFigures =
    "CREATE TABLE figures (\n"
    "  日付 TEXT NOT NULL,\n"
    "  場コード INTEGER NOT NULL,\n"
    "  レース INTEGER NOT NULL,\n"
    "  馬番 INTEGER NOT NULL,\n"
    "  指数 TEXT NOT NULL,\n"
    "  値 REAL,\n"
    "  PRIMARY KEY (日付, 場コード, レース, 馬番, 指数)\n"
    ") WITHOUT ROWID;\n"
    "ALTER TABLE races ADD COLUMN 発走時刻 TEXT;\n";

// Version 6: the column names of the tidy CSV (NFKC), and every text of the data and the
// notes put into NFKC as the writer now gives them. A figure name that meets another one in
// NFKC (ｽﾋﾟｰﾄﾞ, スピード) keeps one row of the runner, as a new export of the day would.
std::string NfkcStep(bool texts) {
    std::string out;
    for (int item = 2; item < kItemCount; ++item) {
        const std::string before = kItemTable[item].longName;
        const std::string after = SeasonItemColumn(item);
        if (before == after) continue;
        out +=
            "ALTER TABLE runners RENAME COLUMN " + Quoted(before) + " TO " + Quoted(after) + ";\n";
        if (IsCodeItem(item))
            out += "ALTER TABLE runners RENAME COLUMN " + Quoted(before + "(コード)") + " TO " +
                   Quoted(after + "(コード)") + ";\n";
    }
    out += "ALTER TABLE odds RENAME COLUMN \"ｵｯｽﾞ\" TO \"オッズ\";\n";
    if (!texts) return out;  // a new file's tables are empty
    const auto update = [](const char* table, std::vector<std::string> columns,
                           const char* verb = "UPDATE") {
        std::string set;
        for (const std::string& c : columns)
            set += (set.empty() ? "" : ", ") + Quoted(c) + " = " + kSeasonNfkcFunction + "(" +
                   Quoted(c) + ")";
        return std::string(verb) + " " + table + " SET " + set + ";\n";
    };
    std::vector<std::string> runnerTexts = {"馬名"};
    for (int item = 2; item < kItemCount; ++item)
        if (!IsNumberItem(item)) runnerTexts.push_back(SeasonItemColumn(item));
    out += update("races", {"場名", "発走", "レース名", "グレード", "コース", "条件", "規定",
                            "タイトル", "発走行", "コース行", "条件行", "日時", "回次"});
    out += update("runners", runnerTexts);
    out += update("odds", {"券種"});
    out += update("notes", {"馬名", "印", "メモ"});
    out += update("race_notes", {"メモ"});
    out += update("results", {"馬名", "状態"});
    out += update("figures", {"指数"}, "UPDATE OR REPLACE");
    return out;
}

}  // namespace

std::string SeasonSchemaSteps(int from) {
    // Each version's step after the ones before it; a file of version N takes those above N.
    std::string steps;
    if (from < 1) steps += FirstSchema() + "PRAGMA user_version = 1;\n";
    if (from < 2) steps += std::string(kFilesTables) + "PRAGMA user_version = 2;\n";
    if (from < 3) steps += std::string(kHorseCodes) + "PRAGMA user_version = 3;\n";
    if (from < 4) steps += std::string(kResults) + "PRAGMA user_version = 4;\n";
    if (from < 5) steps += std::string(kFigures) + "PRAGMA user_version = 5;\n";
    if (from < 6) steps += NfkcStep(from > 0) + "PRAGMA user_version = 6;\n";
    return steps;
}
