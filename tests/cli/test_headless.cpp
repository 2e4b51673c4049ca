// Runs the kebario executable's headless commands on small days and on the sample day.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ArchiveWriters.h"
#include "CoreTestSupport.h"
#include "ShellRun.h"
#include "data/Sjis.h"

namespace {

namespace fs = std::filesystem;

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(dir_.Path("config")); }

    // data: the user's data folder (XDG_DATA_HOME), where the store of marks and memos lives.
    Result Run(const std::string& args, const std::string& data = "data") {
        return RunShell("XDG_CONFIG_HOME='" + dir_.Path("config") + "' XDG_DATA_HOME='" +
                            dir_.Path(data) + "' QT_QPA_PLATFORM=offscreen " KEBARIO_EXE " " + args,
                        dir_.Path("stderr.txt"));
    }

    std::string Write(const std::string& name, const std::string& content) {
        return dir_.File(name, content);
    }

    // A runner line of the basic form with the fields the tests look at; a blank code is a
    // horse without one.
    static std::string RunnerLine(const char* race, int horse, const std::string& name,
                                  const char* idm, const char* code = "        ") {
        char h[3];
        std::snprintf(h, sizeof h, "%02d", horse);
        std::string l(kRunnerWidth, ' ');
        l = Put(l, 0, "05");
        l = Put(l, 2, race);
        l = Put(l, 8, h);
        l = Put(l, 10, code);
        l = Put(l, 18, name.substr(0, 36));
        return Put(l, 54, idm) + "\r\n";
    }

    // Two races at 東京: 01R with six runners (one named with a comma and a quote), five of
    // them with horse codes (the sixth's is 0), 02R with 5 of no codes.
    std::string SmallDay() {
        std::string kya;
        const char* idms[] = {" 50.0", " 52.5", " 48.0", " 52.5", "     ", " 61.2"};
        const char* codes[] = {"05100023", "05100024", "  100025",
                               "19990001", "00000007", "00000000"};
        for (int h = 1; h <= 6; ++h) {
            std::string name = h == 3 ? "Comma, \"Q\"" : ToSjis(std::string_view("アオゾラ"));
            kya += RunnerLine("265301", h, name, idms[h - 1], codes[h - 1]);
        }
        for (int h = 1; h <= 5; ++h) kya += RunnerLine("265302", h, "X", " 40.0");
        // 芝 右周 内周, ３歳 未勝利, no symbols, no grade, no name.
        std::string ba =
            std::string("05265301202612190955") + "1200" + "111" + "11" + "50" + "00000";
        Write("BA261219.txt", Line(ba, kProgrammeWidth));
        return Write("KYA261219.txt", kya);
    }

    TempDir dir_;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    return lines;
}

TEST_F(HeadlessTest, RacesListsEveryRaceWithItsTexts) {
    Result r = Run("--races " + SmallDay());
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[0],
        "05:東京\t01R\t6\t26年5回 東京3日- 01R\t発走09:55   ３歳未勝利 1200m\t芝/内周/右周\t");
    // Five runners: the title stays the previous race's, and ListError goes to standard error
    // naming the race.
    EXPECT_EQ(lines[1], "05:東京\t02R\t5\t26年5回 東京3日- 01R\t\t\t");
    EXPECT_EQ(r.err, "05:東京 02R: ListError\n");
}

TEST_F(HeadlessTest, TableIsCsvWithQuotingAndSorts) {
    std::string day = SmallDay();
    Result r = Run("--table 05 01R --columns 0,1,5 " + day);
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "枠番,馬番/枠,馬名,IDM(KYA)");
    const std::string pad(28, ' ');  // the name field keeps its blanks
    EXPECT_EQ(lines[1], "1,1,アオゾラ" + pad + ",50.0");
    EXPECT_EQ(lines[3], "3,3,\"Comma, \"\"Q\"\"" + std::string(26, ' ') + "\",48.0");
    EXPECT_EQ(lines[5], "5,5,アオゾラ" + pad + ",0.0");

    struct Case {
        const char* sort;
        std::vector<std::string> horses;
    } cases[] = {
        {"5", {"6", "4", "2", "1", "3", "5"}},  // descending; the two 52.5 as the sort leaves them
        {"5a", {"5", "3", "1", "4", "2", "6"}},    {"0d", {"6", "5", "4", "3", "2", "1"}},
        {"5d,0a", {"6", "2", "4", "1", "3", "5"}}, {"5d,0d", {"6", "4", "2", "1", "3", "5"}},
    };
    for (const auto& c : cases) {
        Result s =
            Run(std::string("--table 05:東京 1R --columns 0,1 --sort ") + c.sort + " " + day);
        ASSERT_EQ(s.status, 0) << c.sort << s.err;
        auto rows = Lines(s.out);
        ASSERT_EQ(rows.size(), 7u) << c.sort;
        std::vector<std::string> horses;
        for (std::size_t i = 1; i < rows.size(); ++i)
            horses.push_back(rows[i].substr(rows[i].find(',') + 1,
                                            rows[i].find(',', 2) - rows[i].find(',') - 1));
        EXPECT_EQ(horses, c.horses) << c.sort;
    }
}

// RFC 4180 records: fields split at commas outside quotes, rows at line ends outside quotes.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c != '"')
                rows.back().back() += c;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                rows.back().back() += text[++i];
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\n') {
            rows.emplace_back(1);
        } else {
            rows.back().back() += c;
        }
    }
    if (rows.back() == std::vector<std::string>(1)) rows.pop_back();
    return rows;
}

// A name field ending in a lone lead byte: it becomes U+FFFD and the closing quote stays.
TEST_F(HeadlessTest, LoneLeadByteKeepsTheCsvRows) {
    const std::string name = "A,B" + std::string(32, ' ') + "\x81";
    std::string kya;
    for (int h = 1; h <= 11; ++h) kya += RunnerLine("265301", h, name, " 50.0");
    Result r = Run("--table 05 01R --columns 1,2 " + Write("KYA261219.txt", kya));
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = CsvRows(r.out);
    ASSERT_EQ(rows.size(), 12u) << r.out;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 3u) << i;
        EXPECT_EQ(rows[i][1], "A,B" + std::string(32, ' ') + "\xEF\xBF\xBD") << i;
    }
}

TEST_F(HeadlessTest, ErrorsGiveAMessageAndAFailingStatus) {
    std::string day = SmallDay();
    struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        // In Japanese, and in English on the line below.
        {"--table 07 01R " + day,
         "kebario: この日の開催場所に 07 はありません\n         unknown venue: 07\n"},
        {"--table 05 09R " + day,
         "kebario: 05:東京 に 09R のﾚｰｽはありません\n         05:東京 09R: unknown race\n"},
        {"--table 05 01R --columns 1,x " + day, "--columns: \"x\" is not an item number"},
        {"--table 05 01R --column-set 無い " + day, "no column set of that name: 無い"},
        {"--table 05 01R --sort 56 " + day, "--sort"},
        {"--table 05 01R " + dir_.Path("none.txt"), "が見つかりませんでした"},
        {"--races", "--races needs"},
        {"--bogus",
         "kebario: --bogus というｵﾌﾟｼｮﾝはありません (--help を見てください)\n"
         "         unknown option: --bogus (see --help)\n"},
        {"--races -platform offscreen " + day, "unknown option: -platform"},
    };
    for (const auto& c : cases) {
        Result r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
    // Another file of the day failing is reported but is no error of the run.
    Write("JO261219.txt", "");
    fs::resize_file(Write("TY261219.txt", "x"), 65 << 20);
    Result r = Run("--table 05 01R " + day);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("TY261219.txt は大きすぎる"), std::string::npos) << r.err;
}

// A table takes nothing from a file that no column and no sort key needs: such a file is
// opened and checked (there, a plain file, not too large), its lines are not read, so a fault
// only they show goes unsaid. One that a column or sort key needs is read and said as before.
TEST_F(HeadlessTest, AFileNoColumnNeedsIsCheckedButNotRead) {
    const std::string day = SmallDay();
    Write("TY261219.txt", std::string(500001, '\n'));  // more lines than a day file may hold
    const struct {
        std::string args;
        bool said;
    } cases[] = {
        {"--table 05 01R", false},
        {"--table --all", false},
        {"--table --all --tidy --columns 0,1,5,40", false},
        {"--table 05 01R --columns 0,1,49", true},
        {"--table 05 01R --columns 0,1,r:54", true},
        {"--table 05 01R --sort 49d", true},
        {"--table --all --tidy --columns all", true},
        {"--races", true},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args + " " + day);
        EXPECT_EQ(r.status, 0) << c.args << r.err;
        EXPECT_EQ(r.err.find("TY261219.txt は大きすぎる") != std::string::npos, c.said)
            << c.args << ": " << r.err;
    }
    // What the file system says is still said, read or not.
    fs::resize_file(Write("JO261219.txt", "x"), 65 << 20);
    const Result r = Run("--table 05 01R " + day);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("JO261219.txt は大きすぎる"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("TY261219.txt"), std::string::npos) << r.err;
}

// One race's table is the rows of that race in the table of every race: the lines of the other
// races are not parsed, yet their labels stay in the race list (5R and 05R are two races).
TEST_F(HeadlessTest, OneRaceIsItsRowsOfTheWholeDay) {
    std::string kya;
    for (int h = 1; h <= 3; ++h) kya += RunnerLine("265305", h, "A", " 50.0");
    for (int h = 1; h <= 6; ++h) kya += RunnerLine("265301", h, "B", " 51.0");
    kya += Put(RunnerLine("265305", 9, "C", " 52.0"), 0, "06");
    for (int h = 1; h <= 6; ++h) kya += RunnerLine("     5", h, "D", " 53.0");
    for (int h = 4; h <= 6; ++h) kya += RunnerLine("265305", h, "E", " 54.0");
    const std::string day = Write("KYA261219.txt", kya);
    // The race's rows of --table --all, without the venue and race in front.
    auto expectRowsOfAll = [&](const std::string& file, const std::string& columns,
                               const std::string& venue, const std::string& race,
                               const std::string& label) {
        const Result all = Run("--table --all" + columns + file);
        ASSERT_EQ(all.status, 0) << all.err;
        const std::vector<std::string> allLines = Lines(all.out);
        const Result one = Run("--table " + venue.substr(0, 2) + " " + race + columns + file);
        ASSERT_EQ(one.status, 0) << race << one.err;
        const std::vector<std::string> lines = Lines(one.out);
        ASSERT_FALSE(lines.empty()) << race;
        EXPECT_EQ("開催場所,レース番号," + lines[0], allLines[0]);
        const std::string lead = venue + "," + label + ",";
        std::vector<std::string> rows;
        for (const std::string& line : allLines)
            if (line.starts_with(lead)) rows.push_back(line.substr(lead.size()));
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), rows) << race;
    };
    const std::string columns = " --columns 0,1,5 --sort 5d ";
    for (const char* race : {"05R", "5R", "01R"})
        expectRowsOfAll(day, columns, "05:東京", race, race);
    expectRowsOfAll(day, columns, "05:東京", "1", "01R");
    // The information and just-before files are read for the race alone too.
    const std::string sample = std::string(KEBARIO_SAMPLES_DIR) + "/KYB261219.txt";
    if (fs::exists(sample))
        expectRowsOfAll(sample, " --columns 0,1,40,45,49,55 --sort 49d ", "09:阪神", "11R", "11R");
    EXPECT_EQ(Lines(Run("--table 05 05R" + columns + day).out).size(), 7u);
    const Result unknown = Run("--table 05 07R " + day);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("05:東京 07R: unknown race"), std::string::npos) << unknown.err;
    EXPECT_EQ(Run("--table 06 05R --columns 0,1 " + day).out,
              "枠番,馬番/枠,馬名\n,9,C" + std::string(35, ' ') + "\n");
}

// A damaged race code of -3 gives the race label "-3R": a race, not an option.
TEST_F(HeadlessTest, RaceLabelLikeAnOption) {
    std::string kya;
    for (int h = 1; h <= 6; ++h) kya += RunnerLine("-00003", h, "X", " 40.0");
    std::string day = Write("KYA261219.txt", kya);
    Result races = Run("--races " + day);
    ASSERT_EQ(races.status, 0) << races.err;
    EXPECT_EQ(races.out.substr(0, races.out.find('\t', 10)), "05:東京\t-3R");
    Result table = Run("--table 05 -3R --columns 0 " + day);
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(Lines(table.out).size(), 7u) << table.out;
}

// Every race in one CSV; a race of five runners keeps its rows, as --table prints them, and
// its message names it.
TEST_F(HeadlessTest, TableAllKeepsAShortRaceAndNamesIt) {
    std::string day = SmallDay();
    Result all = Run("--table --all --columns 0,1 " + day);
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.err, "05:東京 02R: ListError\n");
    auto rows = Lines(all.out);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0], "開催場所,レース番号,枠番,馬番/枠,馬名");
    EXPECT_EQ(rows[1], "05:東京,01R,1,1,アオゾラ" + std::string(28, ' '));
    Result single = Run("--table 05 02R --columns 0,1 " + day);
    ASSERT_EQ(single.status, 0);
    EXPECT_EQ(single.err, "05:東京 02R: ListError\n");
    auto singleRows = Lines(single.out);
    ASSERT_EQ(singleRows.size(), 6u);
    for (std::size_t i = 1; i < singleRows.size(); ++i)
        EXPECT_EQ(rows[6 + i], "05:東京,02R," + singleRows[i]);
}

// With --all every race is one page, and a short race's message comes once, when its page is
// drawn, though it is the first race of its venue.
TEST_F(HeadlessTest, SheetAllNamesAShortRaceOnce) {
    std::string kya;
    for (int h = 1; h <= 6; ++h) kya += RunnerLine("265301", h, "X", " 40.0");
    for (int h = 1; h <= 4; ++h) kya += Put(RunnerLine("265401", h, "X", " 40.0"), 0, "06");
    const std::string day = Write("KYA261219.txt", kya);
    const std::string pdf = dir_.Path("day.pdf");
    Result r = Run("--sheet '" + pdf + "' --all " + day);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    std::size_t messages = 0;
    for (std::size_t p = 0; (p = r.err.find("ListError", p)) != std::string::npos; ++p) ++messages;
    EXPECT_EQ(messages, 1u) << r.err;
    EXPECT_NE(r.err.find("06:中山 01R: ListError\n"), std::string::npos) << r.err;
    std::ifstream in(pdf, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::size_t pages = 0;
    for (std::size_t p = 0; (p = bytes.str().find("/Type /Page", p)) != std::string::npos; ++p)
        if (bytes.str().compare(p, 12, "/Type /Pages") != 0) ++pages;
    EXPECT_EQ(pages, 2u);
}

TEST_F(HeadlessTest, Version) {
    Result r = Run("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "ケバリオ (kebario) " KEBARIO_VERSION "\n");
    EXPECT_EQ(r.err, "");
}

// The long options a text names ("--races", "--table" ...); in the manual page's roff a
// dash is written "\-".
std::set<std::string> LongOptions(std::string text) {
    for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.erase(at, 1);
    std::set<std::string> options;
    for (std::size_t at = 0; (at = text.find("--", at)) != std::string::npos;) {
        std::size_t end = at + 2;
        while (end < text.size() && std::islower(static_cast<unsigned char>(text[end]))) ++end;
        if (end > at + 2) options.insert(text.substr(at, end - at));
        at = end;
    }
    return options;
}

TEST_F(HeadlessTest, ManualPageMatchesTheHelp) {
    Result help = Run("--help");
    ASSERT_EQ(help.status, 0);
    std::ifstream in(KEBARIO_MAN_PAGE);
    ASSERT_TRUE(in) << KEBARIO_MAN_PAGE;
    std::stringstream man;
    man << in.rdbuf();
    const std::set<std::string> helpOptions = LongOptions(help.out);
    EXPECT_GE(helpOptions.size(), 7u);  // --races --table --all --columns --sort --version --help
    EXPECT_EQ(LongOptions(man.str()), helpOptions);
    // The version in the page's header is the program's.
    EXPECT_NE(man.str().find("\"kebario " KEBARIO_VERSION "\""), std::string::npos);
}

TEST_F(HeadlessTest, NeverWritesSettings) {
    Run("--races " + SmallDay());
    EXPECT_TRUE(fs::is_empty(dir_.Path("config")));
    Result help = Run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--table VENUE RACE"), std::string::npos);
    EXPECT_NE(help.out.find("使い方"), std::string::npos);
}

TEST_F(HeadlessTest, SampleDay) {
    std::string sample = std::string(KEBARIO_SAMPLES_DIR) + "/KYB261219.txt";
    if (!fs::exists(sample)) GTEST_SKIP() << "no sample day";
    Result races = Run("--races " + sample);
    ASSERT_EQ(races.status, 0) << races.err;
    EXPECT_TRUE(races.err.empty()) << races.err;
    auto lines = Lines(races.out);
    ASSERT_EQ(lines.size(), 36u);
    for (const auto& line : lines) {
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 6) << line;
        EXPECT_NE(line.find("発走"), std::string::npos) << line;
    }
    // --table --all: one header row, every runner of every race in the order of --races, the
    // cells of each race's own --table.
    const std::string options = " --columns 0,1,5,2,12 --sort 5d,0a ";
    Result all = Run("--table --all" + options + sample);
    ASSERT_EQ(all.status, 0) << all.err;
    auto allRows = Lines(all.out);
    ASSERT_FALSE(allRows.empty());
    std::size_t next = 1;
    for (const auto& line : lines) {
        const std::string venue = line.substr(0, line.find('\t'));
        const std::string race =
            line.substr(venue.size() + 1, line.find('\t', venue.size() + 1) - venue.size() - 1);
        const std::size_t runners = std::stoul(line.substr(venue.size() + race.size() + 2));
        Result one = Run("--table " + venue + " " + race + options + sample);
        ASSERT_EQ(one.status, 0) << one.err;
        auto rows = Lines(one.out);
        ASSERT_EQ(rows.size(), runners + 1) << venue << race;
        if (next == 1) {
            EXPECT_EQ(allRows[0], "開催場所,レース番号," + rows[0]);
        }
        for (std::size_t i = 1; i < rows.size(); ++i, ++next) {
            ASSERT_LT(next, allRows.size());
            EXPECT_EQ(allRows[next], venue + "," + race + "," + rows[i]);
        }
    }
    EXPECT_EQ(next, allRows.size());

    Result table = Run("--table 05 11R " + sample);
    ASSERT_EQ(table.status, 0) << table.err;
    auto rows = Lines(table.out);
    ASSERT_GE(rows.size(), 9u);
    EXPECT_EQ(rows[0].rfind("枠番,馬番/枠,馬名,基準単勝ｵｯｽﾞ(KYA),", 0), 0u) << rows[0];
    EXPECT_EQ(std::count(rows[1].begin(), rows[1].end(), ','), 17) << rows[1];
}

// An odds line: win odds of horse k are k + 0.5, place k + 0.2, pair q of the pair order
// q + 1.0; `pieces` overrides single pieces by their byte offset in the line.
std::string OddsLine(const char* race, const char* count,
                     const std::vector<std::pair<std::size_t, std::string>>& pieces = {}) {
    auto piece = [](int tenths) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%5.1f", tenths / 10.0);
        return std::string(buf);
    };
    std::string line = std::string("05") + race + count;
    for (int k = 1; k <= 18; ++k) line += piece(k * 10 + 5);
    for (int k = 1; k <= 18; ++k) line += piece(k * 10 + 2);
    for (int q = 0; q < 153; ++q) line += piece(q * 10 + 10);
    for (const auto& [at, text] : pieces) line.replace(at, text.size(), text);
    return line + "\r\n";
}

// 01R: 9 runners; 02R: 8; 03R: no odds line; 04R: a damaged runner count; 05R: a count above
// 18; 06R: an odds line one byte short (skipped when read).
using WriteFile = std::function<std::string(const std::string&, const std::string&)>;
std::string OddsDay(const WriteFile& write) {
    std::string kya;
    const std::pair<const char*, int> races[] = {{"265301", 9}, {"265302", 8}, {"265303", 6},
                                                 {"265304", 6}, {"265305", 6}, {"265306", 6}};
    for (auto [race, runners] : races)
        for (int h = 1; h <= runners; ++h) {
            std::string l(168, ' ');
            char head[16];
            std::snprintf(head, sizeof head, "05%s%02d", race, h);
            l.replace(0, 10, head);
            kya += l + "\r\n";
        }
    std::string oz = OddsLine("265301", " 9", {{10, "     "}, {15, " 1500"}, {100 + 40, "999.9"}});
    oz += OddsLine("265302", " 8");
    oz += OddsLine("265304", "x5");
    oz += OddsLine("265305", "25");
    std::string shortLine = OddsLine("265306", " 6");
    oz += shortLine.substr(0, 954) + "\r\n";
    write("OZ261219.txt", oz);
    return write("KYA261219.txt", kya);
}

TEST_F(HeadlessTest, OddsAreCsvInTheWindowsOrder) {
    const std::string day = OddsDay([this](auto& name, auto& text) { return Write(name, text); });
    Result r = Run("--odds 05 01R " + day);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1u + 9 + 9 + 36);
    EXPECT_EQ(lines[0], "券種,組番,ｵｯｽﾞ");
    EXPECT_EQ(lines[1], "単勝,1,0.0");     // a blank piece
    EXPECT_EQ(lines[2], "単勝,2,1500.0");  // shown in black in the window, exported as is
    EXPECT_EQ(lines[9], "単勝,9,9.5");
    EXPECT_EQ(lines[10], "複勝,1,1.2");
    EXPECT_EQ(lines[18], "複勝,9,999.9");
    // Pairs in pair order, each with its own slot: 1-2 is pair 0, 2-3 pair 17, 8-9 pair 98.
    EXPECT_EQ(lines[19], "馬連,1-2,1.0");
    EXPECT_EQ(lines[19 + 8], "馬連,2-3,18.0");
    EXPECT_EQ(lines.back(), "馬連,8-9,99.0");
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_EQ(r.out.find('\r'), std::string::npos);

    Result bracket = Run("--odds 05 02R " + day);
    ASSERT_EQ(bracket.status, 0) << bracket.err;
    auto rows = Lines(bracket.out);
    ASSERT_EQ(rows.size(), 1u + 8 + 8 + 28);
    EXPECT_EQ(rows[17], "枠連,1-2,1.0");
    EXPECT_EQ(rows.back(), "枠連,7-8,88.0");
}

TEST_F(HeadlessTest, OddsOfDamagedRecordsAndMissingOnes) {
    const std::string day = OddsDay([this](auto& name, auto& text) { return Write(name, text); });
    // A count that reads as 0.5 runners: a record without horses, the header alone.
    Result damaged = Run("--odds 05 04R " + day);
    EXPECT_EQ(damaged.status, 0) << damaged.err;
    EXPECT_EQ(damaged.out, "券種,組番,ｵｯｽﾞ\n");
    // 25 runners: the tables hold 18 horses and 153 pairs.
    Result many = Run("--odds 05 05R " + day);
    ASSERT_EQ(many.status, 0) << many.err;
    auto lines = Lines(many.out);
    ASSERT_EQ(lines.size(), 1u + 18 + 18 + 153);
    EXPECT_EQ(lines.back(), "馬連,17-18,153.0");

    const std::string noData =
        "指定されたｵｯｽﾞﾃﾞｰﾀﾌｧｲﾙ中に\n有効なﾃﾞｰﾀが含まれていません。\nOZﾌｧｲﾙの設定を確認して下さい。"
        "\n";
    for (const char* race : {"03R", "06R"}) {
        Result r = Run(std::string("--odds 05 ") + race + " " + day);
        EXPECT_EQ(r.status, 1) << race;
        EXPECT_EQ(r.err, noData) << race;
        EXPECT_TRUE(r.out.empty()) << race;
    }
    Result venue = Run("--odds 07 01R " + day);
    EXPECT_EQ(venue.status, 2);
    EXPECT_NE(venue.err.find("unknown venue"), std::string::npos) << venue.err;
    Result race = Run("--odds 05 09R " + day);
    EXPECT_EQ(race.status, 2);
    EXPECT_NE(race.err.find("unknown race"), std::string::npos) << race.err;
    Result usage = Run("--odds 05 " + day);
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("--odds needs"), std::string::npos) << usage.err;

    fs::remove(dir_.Path("OZ261219.txt"));
    Result missing = Run("--odds 05 01R " + day);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              "kebario: 競争馬ﾃﾞｰﾀﾌｧｲﾙと同じﾌｫﾙﾀﾞにｵｯｽﾞﾃﾞｰﾀﾌｧｲﾙ OZ261219.txt がありません\n"
              "         no odds file OZ261219.txt beside the runner file\n");
    EXPECT_TRUE(missing.out.empty());

    // Something in the odds file's place that is not a file is named for what it is.
    const std::string oz = dir_.Path("OZ261219.txt");
    const struct {
        const char* what;
        const char* japanese;
        const char* english;
    } notFiles[] = {
        {"folder", "はﾌｫﾙﾀﾞです", "it is a folder"},
        {"fifo", "は名前付きﾊﾟｲﾌﾟです", "it is a named pipe (FIFO)"},
        {"device", "はﾃﾞﾊﾞｲｽです", "it is a device"},
    };
    for (const auto& c : notFiles) {
        if (std::string_view(c.what) == "folder") fs::create_directory(oz);
        if (std::string_view(c.what) == "fifo") {
            ASSERT_EQ(::mkfifo(oz.c_str(), 0600), 0);
        }
        if (std::string_view(c.what) == "device") fs::create_symlink("/dev/null", oz);
        Result r = Run("--odds 05 01R " + day);
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.err.find(std::string("OZ261219.txt ") + c.japanese), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(c.english), std::string::npos) << r.err;
        fs::remove(oz);
    }
}

TEST_F(HeadlessTest, OddsOfTheSampleDay) {
    std::string sample = std::string(KEBARIO_SAMPLES_DIR) + "/KYB261219.txt";
    if (!fs::exists(sample)) GTEST_SKIP() << "no sample day";
    Result r = Run("--odds 05 11R " + sample);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    auto lines = Lines(r.out);
    // Twelve runners: 12 win, 12 place and 66 pair rows.
    ASSERT_EQ(lines.size(), 1u + 12 + 12 + 66);
    EXPECT_EQ(lines[1].rfind("単勝,1,", 0), 0u);
    EXPECT_EQ(lines[25].rfind("馬連,1-2,", 0), 0u);
    for (const std::string& line : lines) EXPECT_EQ(std::count(line.begin(), line.end(), ','), 2);
    Result help = Run("--help");
    EXPECT_NE(help.out.find("--odds VENUE RACE RUNNERFILE"), std::string::npos);
}

// --- Marks and memos: --marks, --import-marks, and --table --marks ---

// --marks writes the heading with 馬コード; --import-marks takes it and the older one.
const std::string kMarksHeader = "日付,開催場所,レース番号,馬番,馬名,馬コード,印,メモ\n";
const std::string kOldMarksHeader = "日付,開催場所,レース番号,馬番,馬名,印,メモ\n";

// Notes of the small day under the older heading: two runners and the memo of 01R, a runner
// of 02R (its venue and race written short), and a runner of another day.
const std::string kDayNotes = kOldMarksHeader +
                              "2026-12-19,05:東京,01R,1,アオゾラ,◎,\"先行, \"\"逃げ\"\"\n二行目\"\n"
                              "2026-12-19,05:東京,01R,3,\"Comma, \"\"Q\"\"\",▲,\n"
                              "2026-12-19,05:東京,01R,,,,スローペース\n"
                              "2026-12-19,05,2,5,X,×,\n"
                              "2026-12-20,05:東京,01R,2,アオゾラ,○,\n";

// A race is named in the marks as the day names it, whatever its label (race codes under 10
// give 5R, 0R, -3R), and the import takes every label --table takes: an export comes back
// unchanged, and each race it names is one --table finds. A memo keeps what Shift-JIS lacks.
TEST_F(HeadlessTest, MarksNameTheRacesAsTheDayLabelsThem) {
    std::string kya;
    for (const char* race : {"-00003", "000000", "000005", "265311"})
        for (int h = 1; h <= 6; ++h) kya += RunnerLine(race, h, "X", " 40.0");
    const std::string day = Write("KYA261219.txt", kya);
    Result taken =
        Run("--import-marks " + Write("labels.csv", kMarksHeader + "2026-12-19,05,-3R,1,X,,◎,馬🐎\n"
                                                                   "2026-12-19,05,0r,2,X,,○,\n"
                                                                   "2026-12-19,05,5,3,X,,▲,\n"
                                                                   "2026-12-19,05,5R,,,,,五\n"
                                                                   "2026-12-19,05,11,4,X,,△,\n"));
    ASSERT_EQ(taken.status, 0) << taken.err;
    const Result all = Run("--marks --all " + day);
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, kMarksHeader +
                           "2026-12-19,05:東京,-3R,1,X,,◎,馬🐎\n"
                           "2026-12-19,05:東京,0R,2,X,,○,\n"
                           "2026-12-19,05:東京,5R,,,,,五\n"
                           "2026-12-19,05:東京,5R,3,X,,▲,\n"
                           "2026-12-19,05:東京,11R,4,X,,△,\n");
    EXPECT_EQ(Run("--race-memos 05 5R " + day).out,
              "日付,開催場所,レース番号,メモ\n2026-12-19,05:東京,5R,五\n");
    ASSERT_EQ(Run("--import-marks " + Write("again.csv", all.out), "data2").status, 0);
    EXPECT_EQ(Run("--marks --all " + day, "data2").out, all.out);
    const struct {
        const char* label;
        int row;
        const char* mark;
    } races[] = {{"-3R", 0, "◎,馬🐎"}, {"0R", 1, "○,"}, {"5R", 2, "▲,"}, {"11R", 3, "△,"}};
    for (const auto& r : races) {
        Result table = Run(std::string("--table 05 ") + r.label + " --columns 0 --marks " + day);
        ASSERT_EQ(table.status, 0) << r.label << ": " << table.err;
        const auto lines = Lines(table.out);
        ASSERT_EQ(lines.size(), 7u) << table.out;
        EXPECT_EQ(lines[1 + r.row],
                  std::to_string(r.row + 1) + "," + std::to_string(r.row + 1) + "," + r.mark)
            << r.label;
    }
}

TEST_F(HeadlessTest, MarksRoundTripThroughAnotherDataFolder) {
    const std::string day = SmallDay();
    const Result plain = Run("--table 05 01R --columns 0,1 " + day);
    // Reading creates no store: no notes, and the data folder stays as it was.
    Result none = Run("--marks --all " + day);
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out, kMarksHeader);
    EXPECT_FALSE(fs::exists(dir_.Path("data")));

    Result taken = Run("--import-marks " + Write("notes.csv", kDayNotes));
    ASSERT_EQ(taken.status, 0) << taken.err;
    EXPECT_NE(taken.err.find("took 5 rows"), std::string::npos) << taken.err;
    Result all = Run("--marks --all " + day);
    ASSERT_EQ(all.status, 0) << all.err;
    // Race by race, the race's memo first; the other day's note is not this day's.
    EXPECT_EQ(all.out, kMarksHeader +
                           "2026-12-19,05:東京,01R,,,,,スローペース\n"
                           "2026-12-19,05:東京,01R,1,アオゾラ,,◎,\"先行, \"\"逃げ\"\"\n二行目\"\n"
                           "2026-12-19,05:東京,01R,3,\"Comma, \"\"Q\"\"\",,▲,\n"
                           "2026-12-19,05:東京,02R,5,X,,×,\n");
    Result one = Run("--marks 05 02R " + day);
    EXPECT_EQ(one.out, kMarksHeader + "2026-12-19,05:東京,02R,5,X,,×,\n");

    // Another machine: what --marks wrote, taken there, gives the same --marks.
    Result there = Run("--import-marks " + Write("all.csv", all.out), "data2");
    ASSERT_EQ(there.status, 0) << there.err;
    EXPECT_EQ(Run("--marks --all " + day, "data2").out, all.out);

    // The table: without --marks as before, with it 印 and メモ close each row.
    EXPECT_EQ(Run("--table 05 01R --columns 0,1 " + day).out, plain.out);
    Result marked = Run("--table 05 01R --columns 0,1 --marks " + day);
    ASSERT_EQ(marked.status, 0) << marked.err;
    auto rows = CsvRows(marked.out);
    ASSERT_EQ(rows.size(), 7u) << marked.out;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"枠番", "馬番/枠", "馬名", "印", "メモ"}));
    const std::vector<std::pair<std::string, std::string>> notes = {
        {"◎", "先行, \"逃げ\"\n二行目"}, {"", ""}, {"▲", ""}, {"", ""}, {"", ""}, {"", ""}};
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 5u) << i;
        EXPECT_EQ(std::make_pair(rows[i][3], rows[i][4]), notes[i - 1]) << i;
    }
    Result allRaces = Run("--table --all --columns 0 --marks " + day);
    EXPECT_EQ(Lines(allRaces.out)[0], "開催場所,レース番号,枠番,馬番/枠,印,メモ");
    const std::string out = allRaces.out;
    EXPECT_NE(out.find("\n05:東京,02R,,5,×,\n"), std::string::npos) << out;
    // The heading, eleven rows, and the memo's own line break.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1 + 11 + 1) << out;

    // The analysis form of the notes and of the table: the keys, the marks as symbols; the
    // races' memos in a table of their own, so that 馬番 is never empty.
    EXPECT_EQ(Run("--marks --all --tidy " + day).out,
              "日付,場コード,場名,レース,馬番,馬名,馬コード,印,メモ\n"
              "2026-12-19,05,東京,1,1,アオゾラ,,◎,\"先行, \"\"逃げ\"\"\n二行目\"\n"
              "2026-12-19,05,東京,1,3,\"Comma, \"\"Q\"\"\",,▲,\n"
              "2026-12-19,05,東京,2,5,X,,×,\n");
    struct MemoCase {
        const char* args;
        const char* out;
    } memoCases[] = {
        {"--race-memos --all --tidy ",
         "日付,場コード,場名,レース,メモ\n2026-12-19,05,東京,1,スローペース\n"},
        {"--race-memos 05 01R ",
         "日付,開催場所,レース番号,メモ\n2026-12-19,05:東京,01R,スローペース\n"},
        {"--race-memos 05 02R --tidy ", "日付,場コード,場名,レース,メモ\n"},
    };
    for (const MemoCase& c : memoCases) {
        Result memos = Run(c.args + day);
        EXPECT_EQ(memos.status, 0) << c.args << memos.err;
        EXPECT_EQ(memos.out, c.out) << c.args;
    }
    EXPECT_EQ(Run("--race-memos 05 09R " + day).status, 2);
    auto tidyRows = CsvRows(Run("--table --all --tidy --columns 0,1 --marks " + day).out);
    ASSERT_EQ(tidyRows.size(), 12u);
    EXPECT_EQ(tidyRows[0].back(), "メモ");
    EXPECT_EQ(tidyRows[11], (std::vector<std::string>{"2026-12-19", "05", "東京", "2", "5", "X", "",
                                                      "", "×", ""}));
}

// The heading with 馬コード: a code given is kept through the store and written again, in
// both forms; one not of eight digits refuses its row, and nothing is written.
TEST_F(HeadlessTest, MarksKeepTheHorsesCode) {
    const std::string day = SmallDay();
    const std::string notes = kMarksHeader +
                              "2026-12-19,05:東京,01R,1,アオゾラ,05100023,◎,\n"
                              "2026-12-19,05:東京,01R,2,アオゾラ,00000000,,逃げ\n"
                              "2026-12-19,05:東京,01R,3,アオゾラ,,○,\n"
                              "2026-12-19,05:東京,01R,,,,,スロー\n";
    Result taken = Run("--import-marks " + Write("codes.csv", notes));
    ASSERT_EQ(taken.status, 0) << taken.err;
    Result out = Run("--marks 05 01R " + day);
    // Code 0 is none.
    EXPECT_EQ(out.out, kMarksHeader +
                           "2026-12-19,05:東京,01R,,,,,スロー\n"
                           "2026-12-19,05:東京,01R,1,アオゾラ,05100023,◎,\n"
                           "2026-12-19,05:東京,01R,2,アオゾラ,,,逃げ\n"
                           "2026-12-19,05:東京,01R,3,アオゾラ,,○,\n");
    EXPECT_EQ(Run("--marks 05 01R --tidy " + day).out,
              "日付,場コード,場名,レース,馬番,馬名,馬コード,印,メモ\n"
              "2026-12-19,05,東京,1,1,アオゾラ,05100023,◎,\n"
              "2026-12-19,05,東京,1,2,アオゾラ,,,逃げ\n"
              "2026-12-19,05,東京,1,3,アオゾラ,,○,\n");
    // Taken on another machine, the file gives itself again.
    ASSERT_EQ(Run("--import-marks " + Write("again.csv", out.out), "data2").status, 0);
    EXPECT_EQ(Run("--marks 05 01R " + day, "data2").out, out.out);

    const struct {
        const char* row;
        const char* japanese;
        const char* english;
    } bad[] = {
        {"2026-12-19,05:東京,01R,4,X,5100023,◎,", "馬コードが正しくありません 「5100023」",
         "bad horse code \"5100023\""},
        {"2026-12-19,05:東京,01R,4,X,051000231,◎,", "馬コードが正しくありません",
         "bad horse code \"051000231\""},
        {"2026-12-19,05:東京,01R,4,X,0510002x,◎,", "馬コードが正しくありません",
         "(eight digits, 05100023 expected)"},
        {"2026-12-19,05:東京,01R,4,X, 05100023,◎,", "馬コードが正しくありません",
         "bad horse code \" 05100023\""},
        {"2026-12-19,05:東京,01R,,,05100023,,メモ",
         "馬番のない行 (レースのメモ) に馬コードがあります",
         "a race memo row (no horse number) has a horse code"},
        {"2026-12-19,05:東京,01R,4,X,◎,", "列の数が 7 です (8 列)", "7 columns, 8 expected"},
    };
    for (const auto& c : bad) {
        Result r =
            Run("--import-marks " +
                Write("bad.csv", kMarksHeader + "2026-12-19,05:東京,01R,5,Y,,◎,\n" + c.row + "\n"));
        EXPECT_EQ(r.status, 1) << c.row;
        EXPECT_NE(r.err.find(std::string("3 行目: ") + c.japanese), std::string::npos)
            << c.row << r.err;
        EXPECT_NE(r.err.find(c.english), std::string::npos) << c.row << r.err;
        EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
    }
    EXPECT_EQ(Run("--marks 05 01R " + day).out, out.out);
    // Under the older heading a code column is one too many.
    Result old =
        Run("--import-marks " +
            Write("old.csv", kOldMarksHeader + "2026-12-19,05:東京,01R,4,X,05100023,◎,\n"));
    EXPECT_EQ(old.status, 1);
    EXPECT_NE(old.err.find("8 columns, 7 expected"), std::string::npos) << old.err;
    Result neither = Run("--import-marks " + Write("neither.csv", "日付,馬番\n"));
    EXPECT_EQ(neither.status, 1);
    EXPECT_NE(neither.err.find("without 馬コード"), std::string::npos) << neither.err;
}

// The analysis form: keys first, unique names, texts trimmed, missing values empty.
TEST_F(HeadlessTest, TidyTableHasKeysAndPlainValues) {
    const std::string day = SmallDay();
    Result one = Run("--table 05 01R --tidy --codes --columns 0,1,5,5,12,0 " + day);
    ASSERT_EQ(one.status, 0) << one.err;
    auto rows = CsvRows(one.out);
    ASSERT_EQ(rows.size(), 7u) << one.out;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"日付", "場コード", "場名", "レース", "馬番",
                                                 "馬名", "馬コード", "枠番", "IDM(KYA)",
                                                 "脚質コード", "脚質コード(コード)"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2026-12-19", "05", "東京", "1", "1", "アオゾラ",
                                                 "05100023", "1", "50.0", "", "0"}));
    EXPECT_EQ(rows[3][5], "Comma, \"Q\"");  // a blank style is code 0, which has no text
    EXPECT_NE(Lines(one.out)[3].find(",3,\"Comma, \"\"Q\"\"\",00100025,3,48.0,"),
              std::string::npos);
    // The horse's code keeps its eight digits; code 0 is none.
    const char* codes[] = {"05100023", "05100024", "00100025", "19990001", "00000007", ""};
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i][6], codes[i - 1]) << i;

    // Every race under one header, in the order of --races; the short race keeps its rows.
    Result all = Run("--table --all --tidy --columns 0,1,5 " + day);
    ASSERT_EQ(all.status, 0) << all.err;
    auto allRows = CsvRows(all.out);
    ASSERT_EQ(allRows.size(), 1u + 6 + 5) << all.out;
    EXPECT_EQ(allRows[0].size(), 9u);
    EXPECT_EQ(allRows[7], (std::vector<std::string>{"2026-12-19", "05", "東京", "2", "1", "X", "",
                                                    "", "40.0"}));

    // The races: one row each, the fields apart; a race without a programme leaves them empty.
    Result races = Run("--races --tidy " + day);
    ASSERT_EQ(races.status, 0) << races.err;
    EXPECT_EQ(races.out,
              "日付,場コード,場名,レース,発走,レース名,グレード,距離,コース,条件,規定,頭数\n"
              "2026-12-19,05,東京,1,09:55,,,1200,芝/内周/右周,3歳未勝利,,6\n"
              "2026-12-19,05,東京,2,,,,,,,,5\n");

    // --bom puts the mark before either form, and changes nothing else.
    const std::string bom = "\xEF\xBB\xBF";
    EXPECT_EQ(Run("--races --tidy --bom " + day).out, bom + races.out);
    EXPECT_EQ(Run("--table 05 01R --bom --columns 0,1 " + day).out,
              bom + Run("--table 05 01R --columns 0,1 " + day).out);

    // The options belong to the commands of tables and lists.
    for (const char* args : {"--sheet out.pdf --all --tidy ", "--tidy ", "--races --codes ",
                             "--races --tidy --tidy ", "--races --progress "}) {
        Result wrong = Run(args + day);
        EXPECT_EQ(wrong.status, 2) << args;
        EXPECT_NE(wrong.err.find("see --help"), std::string::npos) << args << wrong.err;
    }
}

// UTF-8 with a byte order mark and Shift-JIS, as spreadsheets save, read as plain UTF-8 is.
TEST_F(HeadlessTest, ImportDetectsTheEncoding) {
    const std::string day = SmallDay();
    ASSERT_EQ(Run("--import-marks " + Write("plain.csv", kDayNotes)).status, 0);
    const std::string expected = Run("--marks --all " + day).out;
    const std::pair<const char*, std::string> files[] = {
        {"bom", "\xEF\xBB\xBF" + kDayNotes},
        {"sjis", ToSjis(std::string_view(kDayNotes))},
    };
    for (const auto& [name, bytes] : files) {
        Result r = Run("--import-marks " + Write(std::string(name) + ".csv", bytes), name);
        EXPECT_EQ(r.status, 0) << name << r.err;
        EXPECT_EQ(Run("--marks --all " + day, name).out, expected) << name;
    }
}

// One bad row refuses the file: nothing is written, the line and the reason are named (the
// older heading; the codes' own refusals are in MarksKeepTheHorsesCode).
TEST_F(HeadlessTest, ImportRefusesTheWholeFileForABadRow) {
    const std::string day = SmallDay();
    const std::string good = "2026-12-19,05:東京,01R,1,アオゾラ,◎,\n";
    struct Case {
        std::string rows;  // below the heading and a good row (line 2)
        const char* named;
    } cases[] = {
        {"2026-12-19,05:東京,01R,2,A,◇,\n", "line 3: unknown mark \"◇\""},
        {"2026-02-30,05:東京,01R,2,A,○,\n", "line 3: bad date \"2026-02-30\""},
        {"2026-12-19,05:中山,01R,2,A,○,\n", "line 3: bad venue \"05:中山\""},
        {"2026-12-19,東京,01R,2,A,○,\n", "line 3: bad venue \"東京\""},
        // 0R is a label a day may have (race code 0); no day has 100R.
        {"2026-12-19,05,100R,2,A,○,\n", "line 3: bad race number \"100R\""},
        {"2026-12-19,05,01R,x,A,○,\n", "line 3: bad horse number \"x\""},
        {"2026-12-19,05,01R,2,A,○\n", "line 3: 6 columns, 7 expected"},
        {"2026-12-19,05,01R,1,A,○,\n", "line 3: the same runner as line 2"},
        {"2026-12-19,05,01R,,,◎,\n", "line 3: a race memo row (no horse number) has a mark"},
        {"2026-12-19,05,01R,2,A,○,\"open\n", "line 3: a quote"},
        // A memo of two lines: the next row's line is counted after it.
        {"2026-12-19,05,01R,2,A,,\"a\nb\"\n2026-12-19,05,01R,4,A,!,\n", "line 5: unknown mark"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string data = "refused" + std::to_string(n++);
        Result r = Run("--import-marks " + Write("bad.csv", kOldMarksHeader + good + c.rows), data);
        EXPECT_EQ(r.status, 1) << c.named;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.named << "\n" << r.err;
        EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir_.Path(data))) << c.named;
    }
    // Not our file: its first line is no heading.
    Result other = Run("--import-marks " + Write("other.csv", "a,b\n" + good), "other");
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.err.find("line 1 is not the heading"), std::string::npos) << other.err;
    // Seven bad rows: five are named, the others counted; the store keeps what it had.
    ASSERT_EQ(Run("--import-marks " + Write("good.csv", kOldMarksHeader + good)).status, 0);
    std::string bad;
    for (int k = 0; k < 7; ++k) bad += "2026-12-19,05,01R,2,A,?,\n";
    Result many = Run("--import-marks " + Write("many.csv", kOldMarksHeader + bad));
    EXPECT_EQ(many.status, 1);
    EXPECT_NE(many.err.find("line 6: unknown mark"), std::string::npos) << many.err;
    EXPECT_EQ(many.err.find("line 7:"), std::string::npos) << many.err;
    EXPECT_NE(many.err.find("and 2 more"), std::string::npos) << many.err;
    EXPECT_NE(many.err.find("7 of 7 rows refused"), std::string::npos) << many.err;
    EXPECT_EQ(Run("--marks --all " + day).out,
              kMarksHeader + "2026-12-19,05:東京,01R,1,アオゾラ,,◎,\n");
}

// A store that is no database is left as it is, and the commands say they cannot use it.
// A link at the store's path to a store that is not there (a disk not mounted) is named with
// where it points, in both languages; its notes are not taken for none, nothing is made.
TEST_F(HeadlessTest, MarksOfAStoreBehindALinkToNowhere) {
    const std::string day = SmallDay();
    const std::string folder = dir_.Path("data") + "/Tarnowe/ケバリオ";
    fs::create_directories(folder);
    const std::string target = dir_.Path("unmounted/notes.sqlite");
    fs::create_symlink(target, folder + "/notes.sqlite");
    const std::string japanese = folder + "/notes.sqlite はｼﾝﾎﾞﾘｯｸﾘﾝｸで、その指す先 " + target;
    const std::string english =
        "/notes.sqlite is a symbolic link to " + target + ", which does not exist";
    for (const std::string& args :
         {"--import-marks " + Write("notes.csv", kDayNotes), "--marks --all " + day}) {
        Result r = Run(args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(r.err.find(japanese), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(english), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("エラー番号"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir_.Path("unmounted")));
}

TEST_F(HeadlessTest, MarksOfADamagedStore) {
    const std::string day = SmallDay();
    const std::string folder = dir_.Path("data") + "/Tarnowe/ケバリオ";
    fs::create_directories(folder);
    const std::string junk(4096, 'x');
    std::ofstream(folder + "/notes.sqlite", std::ios::binary) << junk;
    Result marks = Run("--marks --all " + day);
    EXPECT_EQ(marks.status, 1);
    EXPECT_NE(marks.err.find("壊れている"), std::string::npos) << marks.err;
    Result import = Run("--import-marks " + Write("notes.csv", kDayNotes));
    EXPECT_EQ(import.status, 1);
    EXPECT_NE(import.err.find("nothing was written"), std::string::npos) << import.err;
    // The table still prints, without notes.
    Result table = Run("--table 05 01R --columns 0 --marks " + day);
    EXPECT_EQ(table.status, 0);
    EXPECT_EQ(Lines(table.out)[1], "1,1,,");
    std::ifstream in(folder + "/notes.sqlite", std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), junk);
}

}  // namespace

// Without a display the window's start says so in both languages and ends with status 1,
// rather than Qt's English abort.
TEST(WindowStart, WithoutADisplaySaysSoAndEndsWithOne) {
    TempDir dir;
    const std::string cmd =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME='" + dir.Root() +
        "' XDG_DATA_HOME='" + dir.Root() +
        "' " KEBARIO_EXE " '" KEBARIO_SAMPLES_DIR "/KYB261219.txt' 2>&1";
    const Result r = RunShell(cmd);
    const std::string& out = r.out;
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(out.find("画面 (ディスプレイ) が見つからない"), std::string::npos) << out;
    EXPECT_NE(out.find("no display was found"), std::string::npos) << out;
    EXPECT_EQ(out.find("qt.qpa"), std::string::npos) << out;
}

// The sample day downloaded as an archive reads as its plain files: the same races, the same
// rows of every table, whether the archive or its runner member is named.
TEST_F(HeadlessTest, SampleDayFromAnArchive) {
    const std::string samples = KEBARIO_SAMPLES_DIR;
    if (!fs::exists(samples + "/KYB261219.txt")) GTEST_SKIP() << "no sample day";
    auto bytes = [&](const std::string& name) {
        std::ifstream in(samples + "/" + name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    std::vector<ZipMember> zip;
    std::vector<LzhMember> lzh;
    for (const char* name : {"BA261219.txt", "JO261219.txt", "KYA261219.txt", "KYB261219.txt",
                             "OZ261219.txt", "TY261219.txt"}) {
        zip.push_back({.name = name, .data = bytes(name), .deflated = true});
        lzh.push_back({.name = std::string("data\\") + name, .data = bytes(name)});
    }
    const std::string zipPath = Write("JRD261219.zip", ZipArchive(zip));
    const std::string lzhPath = Write("1219.lzh", LzhArchive(lzh));
    for (const std::string& args : {std::string("--races "), std::string("--table --all "),
                                    std::string("--table 05 11R --columns 0,1,5,2,12 --sort 5d "),
                                    std::string("--odds 05 11R ")}) {
        const Result plain = Run(args + samples + "/KYB261219.txt");
        ASSERT_EQ(plain.status, 0) << args << plain.err;
        for (const std::string& day :
             {zipPath, zipPath + "/KYB261219.txt", lzhPath, lzhPath + "/data/KYB261219.txt"}) {
            const Result archived = Run(args + day);
            EXPECT_EQ(archived.status, 0) << args << day << archived.err;
            EXPECT_EQ(archived.err, plain.err) << args << day;
            EXPECT_TRUE(archived.out == plain.out) << args << day;
        }
    }
}

// An archive without a runner file, and a file that is no archive, say so.
TEST_F(HeadlessTest, AnArchiveWithoutARunnerFileIsRefused) {
    const std::string empty = Write("JO.zip", ZipArchive({{"JO261219.txt", "x"}}));
    const std::string text = Write("text.zip", "not an archive\r\n");
    Result r = Run("--races " + empty);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(r.err, "kebario: " + empty + " に競争馬ﾃﾞｰﾀﾌｧｲﾙ (KYA…/KYB…) がありません\n" +
                         "         no runner file (KYA… or KYB…) in " + empty + "\n");
    r = Run("--table 05 11R " + text);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(text + " に競争馬ﾃﾞｰﾀﾌｧｲﾙ (KYA…/KYB…) がありません ("), std::string::npos)
        << r.err;
    // A member that is not a runner file is refused as the plain file is.
    r = Run("--races " + empty + "/JO261219.txt");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("not a runner file (KYA… or KYB…): " + empty + "/JO261219.txt"),
              std::string::npos)
        << r.err;
}

// The day's other files are not taken for the runner file: status 2 and a message, no table.
TEST_F(HeadlessTest, OtherDayFilesAreRefusedAsRunnerFiles) {
    for (const char* name : {"JO261219.txt", "OZ261219.txt", "TY261219.txt"}) {
        const std::string path = std::string(KEBARIO_SAMPLES_DIR "/") + name;
        for (const std::string& args : {"--table 05 11R " + path, "--races " + path}) {
            Result r = Run(args);
            EXPECT_EQ(r.status, 2) << args;
            EXPECT_TRUE(r.out.empty()) << args;
            EXPECT_EQ(r.err, "kebario: " + path + " は競争馬ﾃﾞｰﾀﾌｧｲﾙ (KYA…/KYB…) ではありません\n" +
                                 "         not a runner file (KYA… or KYB…): " + path + "\n");
        }
    }
}

namespace {

// A column set saved under a name in the window stands for --columns; the current set (Key)
// stays the default.
TEST_F(HeadlessTest, AColumnSetIsChosenByItsName) {
    std::string day = SmallDay();
    fs::create_directories(dir_.Path("config/Tarnowe"));
    Write("config/Tarnowe/ケバリオ.ini",
          "[Top]\nKey=\"0,1,5\"\n\n[ColumnSets]\nCount=2\nName1=短い\nKey1=\"0,1,r:5\"\n"
          "Name2=長い\nKey2=\"0,1,5,6,7\"\n");
    Result chosen = Run("--table 05 01R --column-set 短い " + day);
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    EXPECT_EQ(Lines(chosen.out)[0], "枠番,馬番/枠,馬名,IDM(KYA)順位");
    Result current = Run("--table 05 01R " + day);
    EXPECT_EQ(Lines(current.out)[0], "枠番,馬番/枠,馬名,IDM(KYA)");
    // The rank of IDM: the two 52.5 share the second place, and the next is fourth.
    Result both = Run("--table 05 01R --columns 0,1,5,r:5 --sort r:5a " + day);
    ASSERT_EQ(both.status, 0) << both.err;
    const auto lines = Lines(both.out);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_NE(lines[1].find(",61.2,1"), std::string::npos) << both.out;
    EXPECT_NE(lines[2].find(",52.5,2"), std::string::npos) << both.out;
    EXPECT_NE(lines[3].find(",52.5,2"), std::string::npos) << both.out;
    EXPECT_NE(lines[4].find(",50.0,4"), std::string::npos) << both.out;
}

}  // namespace
