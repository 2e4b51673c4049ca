// `kebario --import-figures` and `kebario --figures` as processes: what they report, what they
// write into the user's store, and their exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ImportCommandTest.h"

namespace {

namespace fs = std::filesystem;

using FiguresCommands = ImportCommandTest;

TEST_F(FiguresCommands, ImportReportsAndWritesWhatMatched) {
    dir_.File("two.csv",
              "日付,場,R,馬名,スピード,ペース\n"
              "2026-12-19,05,1,アオゾラ,85.5,x\n"
              "2026-12-19,05,1,ミナミ,80,1\n"
              "2026-12-19,05,1,ノゾミ,70,2\n"
              "2026-12-20,05:東京,1R,ヒカリ,,1.25\n"
              "2026-12-21,05,1,ヒカリ,1,1\n");
    Result r = Run("--import-figures two.csv days");
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* said :
         {"kebario: 読みこんだ行: 5\n         rows read: 5\n", "一致した行: 3\n",
          "出走馬の見つからない行: 2 (2026-12-19 05 01R ノゾミ ほか)\n", "数値でないセル: 1\n",
          "見つからない日: 2026-12-21\n", "days not found: 2026-12-21\n",
          "指数: スピード, ペース\n", "wrote 4 values of 2 figures (2 days)."})
        EXPECT_NE(r.err.find(said), std::string::npos) << said << "\n" << r.err;
    Result list = Run("--figures");
    EXPECT_EQ(list.status, 0) << list.err;
    std::istringstream lines(list.out);
    std::string heading, first, second, more;
    std::getline(lines, heading);
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_FALSE(std::getline(lines, more));
    EXPECT_EQ(heading, "指数\t行数\t小数\t読みこみ日時");
    EXPECT_EQ(first.rfind("スピード\t2\t1\t", 0), 0u) << first;
    EXPECT_EQ(second.rfind("ペース\t2\t2\t", 0), 0u) << second;
    EXPECT_EQ(first.size(), std::string("スピード\t2\t1\t2026-12-19 10:42").size()) << first;
    EXPECT_TRUE(list.err.empty()) << list.err;

    // Imported again for one day, with 日付 left out: that day's values are replaced, the
    // other day's kept.
    dir_.File("again.csv", "場,R,馬番,スピード\n05,1,3,60\n");
    Result again = Run("--import-figures again.csv days/KYA261219.txt");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(Run("--figures").out.find("スピード\t1\t0\t"), std::string::npos);
    EXPECT_NE(Run("--figures").out.find("ペース\t2\t2\t"), std::string::npos);
}

TEST_F(FiguresCommands, ExitStatuses) {
    dir_.File("good.csv", "日付,場,R,馬番,S\n2026-12-19,05,1,1,1\n");
    dir_.File("nomatch.csv", "日付,場,R,馬番,S\n2026-12-19,05,1,9,1\n2026-12-25,05,1,1,1\n");
    dir_.File("nokey.csv", "日付,R,馬番,S\n2026-12-19,1,1,1\n");
    dir_.File("nodate.csv", "場,R,馬番,S\n05,1,1,1\n");
    dir_.File("JO261219.txt", "");
    dir_.File("KYAday.txt", "");
    struct Case {
        const char* args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--import-figures nomatch.csv days", 1, "no row named a runner of its day"},
        {"--import-figures nokey.csv days", 1, "has no column 場 (or 開催場所)"},
        // Two days named: a file without 日付 cannot say which.
        {"--import-figures nodate.csv days", 1, "has no column 日付"},
        {"--import-figures good.csv", 2, "--import-figures needs FILE.csv and RUNNERFILE"},
        {"--import-figures missing.csv days", 2, "cannot read missing.csv"},
        {"--import-figures good.csv nowhere", 2, "no such runner file or folder: nowhere"},
        {"--import-figures good.csv JO261219.txt", 2, "not a runner file"},
        {"--import-figures good.csv KYAday.txt", 2, "holds no date"},
        {"--import-figures good.csv config", 2, "no runner file in config"},
        {"--figures days", 2, "--figures takes no file"},
        {"--figures --tidy", 2, "--tidy, --codes and --bom belong to"},
    };
    fs::create_directories(dir_.Path("config"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(fs::exists(dir_.Path("data"))) << "nothing is written";
    }
    // With no store, --figures makes none and says there is nothing.
    Result none = Run("--figures");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "指数\t行数\t小数\t読みこみ日時\n");
    EXPECT_NE(none.err.find("holds no figures"), std::string::npos) << none.err;
    EXPECT_FALSE(fs::exists(dir_.Path("data")));
    EXPECT_EQ(Run("--import-figures good.csv days").status, 0);
}

// A store that is no database is left as it is; nothing can be imported into it or listed.
TEST_F(FiguresCommands, ADamagedStoreIsLeftAsItIs) {
    fs::create_directories(fs::path(Store()).parent_path());
    const std::string junk(4096, 'x');
    std::ofstream(Store(), std::ios::binary) << junk;
    dir_.File("good.csv", "日付,場,R,馬番,S\n2026-12-19,05,1,1,1\n");
    Result import = Run("--import-figures good.csv days");
    EXPECT_EQ(import.status, 1);
    EXPECT_NE(import.err.find("指数を保存できませんでした"), std::string::npos) << import.err;
    EXPECT_NE(import.err.find("nothing was written"), std::string::npos) << import.err;
    Result list = Run("--figures");
    EXPECT_EQ(list.status, 1);
    EXPECT_NE(list.err.find("壊れている"), std::string::npos) << list.err;
    std::ifstream in(Store(), std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), junk);
}

}  // namespace

namespace {

// The figures as columns of the headless outputs: the table, its sort and the sheet, which
// is drawn by a module of its own that must name them as the program does.
TEST_F(FiguresCommands, FiguresAreColumnsOfTheTableAndTheSheet) {
    dir_.File("two.csv",
              "日付,場,R,馬番,スピード\n"
              "2026-12-19,05,1,1,70.5\n"
              "2026-12-19,05,1,2,80\n");
    ASSERT_EQ(Run("--import-figures two.csv days").status, 0);
    Result table =
        Run("--table 05 01R --columns 0,1,f:スピード,r:f:スピード --sort f:スピードd "
            "days/KYA261219.txt");
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.out.find("枠番,馬番/枠,馬名,スピード,スピード順位\n"), std::string::npos)
        << table.out;
    const std::size_t second = table.out.find(",80.0,1\n");
    const std::size_t first = table.out.find(",70.5,2\n");
    EXPECT_NE(second, std::string::npos) << table.out;
    EXPECT_LT(second, first) << table.out;  // sorted by the figure, greatest first
    EXPECT_NE(table.out.find(",---,--\n"), std::string::npos) << table.out;  // horse 3: none
    // Without a figure named the output does not change with the store.
    EXPECT_EQ(Run("--table 05 01R days/KYA261219.txt").out,
              Run("--table 05 01R days/KYA261219.txt", "other").out);

    Result sheet =
        Run("--sheet out.pdf 05 01R --columns 0,1,f:スピード,r:f:スピード days/KYA261219.txt");
    ASSERT_EQ(sheet.status, 0) << sheet.err;
    const std::string text = RunShell("pdftotext '" + dir_.Path("out.pdf") + "' -").out;
    EXPECT_NE(text.find("スピー"), std::string::npos) << text;
    EXPECT_NE(text.find("スピ順"), std::string::npos) << text;
    EXPECT_NE(text.find("80.0"), std::string::npos) << text;
}

}  // namespace
