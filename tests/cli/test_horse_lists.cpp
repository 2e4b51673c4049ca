// `kebario --watch-list`, `--import-watch`, `--horse-notes` and `--import-horse-notes` as
// processes, with the user's store in a temporary data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CoreTestSupport.h"
#include "ShellRun.h"
#include "data/Sjis.h"

namespace {

namespace fs = std::filesystem;

class HorseLists : public ::testing::Test {
  protected:
    // data: the user's data folder (XDG_DATA_HOME), where the store lives.
    Result Run(const std::string& args, const std::string& data = "data") {
        return RunShell("XDG_CONFIG_HOME='" + dir_.Path("config") + "' XDG_DATA_HOME='" +
                            dir_.Path(data) + "' " KEBARIO_EXE " " + args,
                        dir_.Path("stderr.txt"));
    }
    std::string Write(const std::string& name, const std::string& content) {
        return dir_.File(name, content);
    }
    TempDir dir_;
};

const std::string kWatchHeading = "馬コード,馬名,種類,メモ,登録日時\n";
const std::string kNotesHeading = "馬コード,馬名,覚え書き,更新日時\n";

// What a list exported from one store and imported into another (and into itself) gives back,
// byte for byte.
TEST_F(HorseLists, RoundTripThroughTheCommands) {
    ASSERT_EQ(
        Run("--import-watch " + Write("w.csv", kWatchHeading + "24100000,ヨルキング,危険,,\n"
                                                               "05100023,\"Comma, \"\"Q\"\"\",狙い,"
                                                               "\"先行\r\n\t力あり\",\n"))
            .status,
        0);
    ASSERT_EQ(Run("--import-horse-notes " +
                  Write("n.csv", kNotesHeading + "05100023,アオゾラ,\"a,\"\"b\"\"\nc\",\n"))
                  .status,
              0);
    for (const char* list : {"--watch-list", "--horse-notes"}) {
        for (const char* form : {"", " --tidy", " --bom"}) {
            const std::string args = std::string(list) + form;
            const Result first = Run(args);
            ASSERT_EQ(first.status, 0) << args;
            const std::string file = Write("export.csv", first.out);
            const std::string import =
                list == std::string("--watch-list") ? "--import-watch " : "--import-horse-notes ";
            // Into the same store: every row is as it was.
            const Result same = Run(import + file);
            EXPECT_EQ(same.status, 0) << args << same.err;
            EXPECT_NE(same.err.find("added 0, changed 0"), std::string::npos) << same.err;
            EXPECT_EQ(Run(args).out, first.out) << args;
            // Into a store of its own: the times come with the file.
            const std::string other = std::string("other") + list + form;
            EXPECT_EQ(Run(import + file, other).status, 0) << args;
            EXPECT_EQ(Run(args, other).out, first.out) << args;
        }
    }
    const std::string watch = Run("--watch-list").out;
    EXPECT_TRUE(watch.starts_with(kWatchHeading + "05100023,\"Comma, \"\"Q\"\"\",狙い,")) << watch;
    EXPECT_NE(watch.find(",狙い,\"先行\n\t力あり\",20"), std::string::npos) << watch;
    EXPECT_TRUE(Run("--watch-list --tidy")
                    .out.starts_with("馬コード,馬名,種類番号,種類,メモ,登録日時\n05100023,"));
    EXPECT_EQ(Run("--watch-list --bom").out.substr(0, 3), "\xEF\xBB\xBF");
    // Shift-JIS, as a spreadsheet saves it, reads as UTF-8 does.
    const std::string sjis = Write("sjis.csv", ToSjis(std::string_view(watch)));
    EXPECT_EQ(Run("--import-watch " + sjis, "sjis").status, 0);
    EXPECT_EQ(Run("--watch-list", "sjis").out, watch);
}

// A merge adds and changes the horses of the file and keeps the others; a horse already on
// the list keeps the time it was first put on; an empty 覚え書き removes a note.
TEST_F(HorseLists, MergeKeepsTheOthersAndTheFirstTime) {
    ASSERT_EQ(Run("--import-watch " +
                  Write("a.csv", kWatchHeading + "05100023,アオゾラ,注目,先行,2026-01-05 08:00\n"
                                                 "24100000,ヨルキング,危険,,2026-02-01 12:00\n"))
                  .status,
              0);
    const Result merged = Run("--import-watch " + Write("b.csv",
                                                        "馬コード,種類,メモ\n"
                                                        "05100023,狙い,差し\n"
                                                        "30000001,注目,\n"));
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_NE(merged.err.find("2 行を取りこみました (追加 1、変更 1、変更なし 0)"),
              std::string::npos)
        << merged.err;
    EXPECT_NE(merged.err.find("took 2 rows (added 1, changed 1, unchanged 0); refused 0."),
              std::string::npos)
        << merged.err;
    const std::string list = Run("--watch-list").out;
    EXPECT_NE(list.find("\n05100023,アオゾラ,狙い,差し,2026-01-05 08:00\n24100000,ヨルキング,危険,,"
                        "2026-02-01 12:00\n30000001,,注目,,20"),
              std::string::npos)
        << list;

    ASSERT_EQ(Run("--import-horse-notes " +
                  Write("n.csv", kNotesHeading + "05100023,アオゾラ,先行,2026-01-05 08:00\n"
                                                 "24100000,ヨルキング,逃げ,\n"))
                  .status,
              0);
    const Result removed =
        Run("--import-horse-notes " + Write("m.csv", "馬コード,覚え書き\n05100023,\n"));
    ASSERT_EQ(removed.status, 0) << removed.err;
    EXPECT_NE(removed.err.find("removed 1"), std::string::npos) << removed.err;
    const std::string notes = Run("--horse-notes").out;
    EXPECT_EQ(notes.find("05100023"), std::string::npos) << notes;
    EXPECT_NE(notes.find("24100000,ヨルキング,逃げ,20"), std::string::npos) << notes;
}

// One bad row refuses the file: nothing is written (a store not there is not made, one there
// keeps what it had), the first five bad rows are named and the rest counted.
TEST_F(HorseLists, ABadRowRefusesTheWholeFile) {
    const std::pair<std::string, std::string> files[] = {
        {"--import-watch ", kWatchHeading + "05100023,A,注目,,\n05100024,B,本命,,\n"},
        {"--import-watch ", kWatchHeading + "05100023,A,注目,,\n05100023,B,狙い,,\n"},
        {"--import-watch ", kWatchHeading + "05100023,A,注目,,\n00000000,B,注目,,\n"},
        {"--import-horse-notes ", kNotesHeading + "05100023,A,x,\n051000,B,y,\n"},
        {"--import-horse-notes ", kNotesHeading + "05100023,A,x,\n05100024,B\x7F,y,\n"},
    };
    int n = 0;
    for (const auto& [command, content] : files) {
        const std::string data = "refused" + std::to_string(n++);
        const Result r = Run(command + Write("bad.csv", content), data);
        EXPECT_EQ(r.status, 1) << content;
        EXPECT_NE(r.err.find("line 3: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("1 of 2 rows refused: nothing was written."), std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(dir_.Path(data))) << content;
    }
    ASSERT_EQ(
        Run("--import-watch " + Write("good.csv", kWatchHeading + "05100023,A,注目,,\n")).status,
        0);
    const std::string before = Run("--watch-list").out;
    std::string bad = kWatchHeading + "05100023,A,危険,,\n";
    for (int k = 0; k < 7; ++k) bad += "0510002" + std::to_string(k) + ",A,?,,\n";
    const Result many = Run("--import-watch " + Write("many.csv", bad));
    EXPECT_EQ(many.status, 1);
    EXPECT_NE(many.err.find("line 7: unknown kind \"?\""), std::string::npos) << many.err;
    EXPECT_EQ(many.err.find("line 8:"), std::string::npos) << many.err;
    EXPECT_NE(many.err.find("and 2 more"), std::string::npos) << many.err;
    EXPECT_NE(many.err.find("7 of 8 rows refused"), std::string::npos) << many.err;
    EXPECT_EQ(Run("--watch-list").out, before);
    // A file that cannot be read is a usage error.
    EXPECT_EQ(Run("--import-watch " + dir_.Path("none.csv")).status, 2);
}

// No store yet: the lists are their headings and nothing is made. A damaged store is left
// as it is and said, with status 1.
TEST_F(HorseLists, AStoreNotThereOrDamaged) {
    const Result watch = Run("--watch-list");
    EXPECT_EQ(watch.status, 0);
    EXPECT_EQ(watch.out, kWatchHeading);
    EXPECT_EQ(Run("--horse-notes").out, kNotesHeading);
    EXPECT_FALSE(fs::exists(dir_.Path("data")));

    const std::string folder = dir_.Path("data") + "/Tarnowe/ケバリオ";
    fs::create_directories(folder);
    const std::string junk(4096, 'x');
    std::ofstream(folder + "/notes.sqlite", std::ios::binary) << junk;
    const std::string file = Write("w.csv", kWatchHeading + "05100023,A,注目,,\n");
    for (const std::string& args :
         {std::string("--watch-list"), std::string("--horse-notes --tidy"),
          "--import-watch " + file,
          "--import-horse-notes " + Write("n.csv", kNotesHeading + "05100023,A,x,\n")}) {
        const Result r = Run(args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(r.err.find("壊れている"), std::string::npos) << args << r.err;
        EXPECT_NE(r.err.find("the store cannot be read"), std::string::npos) << args << r.err;
    }
    std::ifstream in(folder + "/notes.sqlite", std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), junk);
}

}  // namespace
