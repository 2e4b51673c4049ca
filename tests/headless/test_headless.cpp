// Runs the kebario executable's headless commands on small days and on the sample day.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "data/Sjis.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    // The exit code, or -1 when the command did not end by exiting, for instance after a signal.
    int status;
    std::string out;
    std::string err;
};

// Keeps one folder for the day files, the captured standard error and the config folder that Run
// hands to the program. Because config sits apart from the other files, a test can check that
// nothing was written to it.
class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(dir_.Path("config")); }

    // Runs the program through the shell, which splits args at its spaces into options and paths.
    // The pipe carries standard output only, so standard error goes to a file in dir_ and is read
    // back afterwards.
    Result Run(const std::string& args) {
        std::string errFile = dir_.Path("stderr.txt");
        std::string cmd = "XDG_CONFIG_HOME='" + dir_.Path("config") +
                          "' QT_QPA_PLATFORM=offscreen " KEBARIO_EXE " " + args + " 2>'" + errFile +
                          "'";
        Result r{};
        FILE* p = ::popen(cmd.c_str(), "r");
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        // pclose waits for the command to end, so the exit status is known and the error file is
        // complete before it is read. The pipe has to be drained first, or a long output could
        // block the program.
        int status = ::pclose(p);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(errFile);
        std::stringstream ss;
        ss << in.rdbuf();
        r.err = ss.str();
        return r;
    }

    std::string Write(const std::string& name, const std::string& content) {
        return dir_.File(name, content);
    }

    // A runner line of the basic form with the fields the tests look at.
    static std::string RunnerLine(const char* race, int horse, const std::string& name,
                                  const char* idm) {
        // Room for two digits and the closing zero: horse numbers up to 99 keep both digits.
        char h[3];
        std::snprintf(h, sizeof h, "%02d", horse);
        // Every field not set below stays blank, and the line keeps the width of a runner record
        // up to its line end.
        std::string l(kRunnerWidth, ' ');
        l = Put(l, 0, "05");
        l = Put(l, 2, race);
        l = Put(l, 8, h);
        // At most 36 bytes from offset 18, so a long name ends just before the IDM at offset 54.
        l = Put(l, 18, name.substr(0, 36));
        return Put(l, 54, idm) + "\r\n";
    }

    // Two races at 東京: 01R with six runners (one named with a comma and a quote), 02R with 5.
    std::string SmallDay() {
        std::string kya;
        // Horses 2 and 4 tie at 52.5 and horse 5 has a blank IDM, which gives the sort cases a tie
        // to break and a value that shows as 0.0.
        const char* idms[] = {" 50.0", " 52.5", " 48.0", " 52.5", "     ", " 61.2"};
        for (int h = 1; h <= 6; ++h) {
            std::string name = h == 3 ? "Comma, \"Q\"" : ToSjis(std::string_view("アオゾラ"));
            kya += RunnerLine("265301", h, name, idms[h - 1]);
        }
        for (int h = 1; h <= 5; ++h) kya += RunnerLine("265302", h, "X", " 40.0");
        // 芝 右周 内周, ３歳 未勝利, no symbols, no grade, no name.
        std::string ba =
            std::string("05265301202612190955") + "1200" + "111" + "11" + "50" + "00000";
        // Only 01R gets a programme line. In it 05, 265301, 20261219 and 0955 run together, and
        // the last of them comes out as 発走09:55.
        Write("BA261219.txt", Line(ba, kProgrammeWidth));
        // The runner file's path is what the commands take; the BA file of the same date lies
        // beside it.
        return Write("KYA261219.txt", kya);
    }

    TempDir dir_;
};

// A newline at the very end adds no empty line, so the size is the number of printed rows. It
// splits inside quotes as well; CsvRows is for fields that need proper parsing.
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
    // Five runners: the title stays the previous race's, and ListError goes to standard error.
    EXPECT_EQ(lines[1], "05:東京\t02R\t5\t26年5回 東京3日- 01R\t\t\t");
    EXPECT_EQ(r.err, "ListError\n");
}

TEST_F(HeadlessTest, TableIsCsvWithQuotingAndSorts) {
    std::string day = SmallDay();
    Result r = Run("--table 05 01R --columns 0,1,5 " + day);
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = Lines(r.out);
    // The heading row and six runners. Each row starts with 枠番, which is not among the requested
    // columns, so three columns give four fields.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "枠番,馬番/枠,馬名,IDM(KYA)");
    // The four kana take 8 of the field's 36 bytes and leave 28 blanks; the 10 bytes of horse 3's
    // name leave 26, which stay inside the quotes.
    const std::string pad(28, ' ');  // the name field keeps its blanks
    EXPECT_EQ(lines[1], "1,1,アオゾラ" + pad + ",50.0");
    EXPECT_EQ(lines[3], "3,3,\"Comma, \"\"Q\"\"" + std::string(26, ' ') + "\",48.0");
    EXPECT_EQ(lines[5], "5,5,アオゾラ" + pad + ",0.0");

    // A sort key is an item number with a for ascending or d for descending, and a second key
    // breaks ties. With "5d,0a" the IDM order is 61.2, 52.5, 52.5, so horse 2 comes before horse
    // 4; "5d,0d" swaps them.
    struct Case {
        const char* sort;
        std::vector<std::string> horses;
    } cases[] = {
        {"5", {"6", "4", "2", "1", "3", "5"}},  // descending; the two 52.5 as the sort leaves them
        {"5a", {"5", "3", "1", "4", "2", "6"}},    {"0d", {"6", "5", "4", "3", "2", "1"}},
        {"5d,0a", {"6", "2", "4", "1", "3", "5"}}, {"5d,0d", {"6", "4", "2", "1", "3", "5"}},
    };
    for (const auto& c : cases) {
        // Venue and race are given in other forms than above, 05:東京 as --races prints it and 1R
        // without its zero, and must reach the same race.
        Result s =
            Run(std::string("--table 05:東京 1R --columns 0,1 --sort ") + c.sort + " " + day);
        ASSERT_EQ(s.status, 0) << c.sort << s.err;
        auto rows = Lines(s.out);
        ASSERT_EQ(rows.size(), 7u) << c.sort;
        std::vector<std::string> horses;
        // Takes the second field, the horse number, and skips the heading row. In "6,6,..." the
        // first comma is at 1 and the search from 2 finds the next at 3, which leaves one
        // character. This counts on a one-digit first field.
        for (std::size_t i = 1; i < rows.size(); ++i)
            horses.push_back(rows[i].substr(rows[i].find(',') + 1,
                                            rows[i].find(',', 2) - rows[i].find(',') - 1));
        EXPECT_EQ(horses, c.horses) << c.sort;
    }
}

// RFC 4180 records: fields split at commas outside quotes, rows at line ends outside quotes.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
    // Starting with one row of one empty field means rows.back().back() exists from the first
    // character on.
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A doubled quote inside quotes stands for one quote and both characters are used up; a
        // single one ends the quoted part.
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
    // The newline after the last record has opened a row with one empty field, which is no record.
    // Empty text gives no rows for the same reason.
    if (rows.back() == std::vector<std::string>(1)) rows.pop_back();
    return rows;
}

// A name field ending in a lone lead byte: it becomes U+FFFD and the closing quote stays.
TEST_F(HeadlessTest, LoneLeadByteKeepsTheCsvRows) {
    // 3 + 32 + 1 = 36 bytes, so the lead byte is the last one of the name field. The comma forces
    // quotes; if the lead byte swallowed the closing one, the following rows would run into this
    // one.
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

// Besides the status and the message, standard output must stay empty, so that a redirected table
// is never half written.
TEST_F(HeadlessTest, ErrorsGiveAMessageAndAFailingStatus) {
    std::string day = SmallDay();
    struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        {"--table 07 01R " + day, "unknown venue"},
        {"--table 05 09R " + day, "unknown race"},
        {"--table 05 01R --sort 56 " + day, "--sort"},
        {"--table 05 01R " + dir_.Path("none.txt"), "が見つかりませんでした"},
        {"--races", "--races needs"},
        {"--bogus", "unknown option"},
    };
    for (const auto& c : cases) {
        Result r = Run(c.args);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
    // Another file of the day failing is reported but is no error of the run.
    Write("JO261219.txt", "");
    // Growing the one-byte file to 65 MiB makes it too large without writing that much content.
    fs::resize_file(Write("TY261219.txt", "x"), 65 << 20);
    Result r = Run("--table 05 01R " + day);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("TY261219.txt は大きすぎる"), std::string::npos) << r.err;
}

TEST_F(HeadlessTest, NeverWritesSettings) {
    Run("--races " + SmallDay());
    // Run set XDG_CONFIG_HOME to this folder, so saved settings would show up here.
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
        // Six tabs make seven fields, the same shape as the rows of the small day.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 6) << line;
        EXPECT_NE(line.find("発走"), std::string::npos) << line;
    }
    Result table = Run("--table 05 11R " + sample);
    ASSERT_EQ(table.status, 0) << table.err;
    auto rows = Lines(table.out);
    ASSERT_GE(rows.size(), 9u);
    EXPECT_EQ(rows[0].rfind("枠番,馬番/枠,馬名,基準単勝ｵｯｽﾞ(KYA),", 0), 0u) << rows[0];
    // Without --columns the default set of 17 items is shown, and 枠番 in front makes 18 fields,
    // hence 17 commas.
    EXPECT_EQ(std::count(rows[1].begin(), rows[1].end(), ','), 17) << rows[1];
}

}  // namespace
