// The watch list's and the horse notes' CSV: what a file is refused for, what a row takes,
// and what a merge does to what the store holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/HorseCsv.h"

namespace {

const std::string kWatchHeading = "馬コード,馬名,種類,メモ,登録日時\n";
const std::string kNotesHeading = "馬コード,馬名,覚え書き,更新日時\n";

// Each reason a row is refused for, below a good row at line 2; the reason names the line.
TEST(HorseCsv, RefusesABadRowWithItsLineAndReason) {
    const std::string good = "05100023,アオゾラ,注目,,\n";
    struct Case {
        std::string rows;
        int line;
        const char* english;
    } cases[] = {
        {"5100024,A,注目,,\n", 3, "bad horse code \"5100024\""},
        {"0510002X,A,注目,,\n", 3, "bad horse code \"0510002X\""},
        {"00000000,A,注目,,\n", 3, "00000000 is no code"},
        {"05100024,A,本命,,\n", 3, "unknown kind \"本命\" (注目, 狙い, 危険)"},
        {"05100024,A,,,\n", 3, "unknown kind \"\""},
        {"05100023,B,狙い,,\n", 3, "the same horse as line 2"},
        {"05100024,A\tB,注目,,\n", 3, "a control character (U+0009) in 馬名"},
        {"05100024,A,注目,\"a\rb\",\n", 3, "a control character (U+000D) in メモ"},
        {"05100024,\"A\nB\",注目,,\n", 3, "a control character (U+000A) in 馬名"},
        {"05100024,A,注目,\x01,\n", 3, "a control character (U+0001) in メモ"},
        {"05100024,A,注目,,2026-12-19\n", 3, "bad 登録日時 \"2026-12-19\""},
        {"05100024,A,注目,,2026-02-29 10:00\n", 3, "bad 登録日時"},
        {"05100024,A,注目,,2026-12-19 24:00\n", 3, "bad 登録日時"},
        {"05100024,A,注目,\n", 3, "4 columns, 5 expected"},
        {"05100024,A,注目," + std::string(10001, 'x') + ",\n", 3, "memo"},
        {"05100024," + std::string(37, 'A') + ",注目,,\n", 3, "too long"},
        {"05100024,A,注目,\"open\n", 3, "a quote"},
        // A memo of two lines: the next row's line is counted after it.
        {"05100024,A,注目,\"a\nb\",\n05100025,A,X,,\n", 5, "unknown kind \"X\""},
    };
    for (const Case& c : cases) {
        const WatchCsvContent content =
            ParseWatchCsv(kWatchHeading + good + c.rows, DefaultWatchKinds());
        ASSERT_EQ(content.refused.size(), 1u) << c.rows;
        EXPECT_EQ(content.refused[0].line, c.line) << c.rows;
        EXPECT_NE(content.refused[0].reason.english.find(c.english), std::string::npos)
            << c.rows << "\n"
            << content.refused[0].reason.english;
        EXPECT_FALSE(content.refused[0].reason.japanese.empty());
    }
    // A tab and a line break belong in the fan's free text.
    const WatchCsvContent memo = ParseWatchCsv(
        kWatchHeading + "05100024,A,注目,\"a\tb\r\nc\",2026-12-19 10:42\n", DefaultWatchKinds());
    ASSERT_TRUE(memo.refused.empty()) << memo.refused[0].reason.english;
    EXPECT_EQ(memo.taken[0].horse.note, "a\tb\nc");
    EXPECT_EQ(memo.taken[0].horse.addedAt, "2026-12-19 10:42");
}

TEST(HorseCsv, NotesShareTheRowRefusals) {
    const std::string good = "05100023,アオゾラ,先行力あり,\n";
    const std::pair<std::string, const char*> cases[] = {
        {"100023,A,x,\n", "bad horse code \"100023\""},
        {"05100023,A,,\n", "the same horse as line 2"},  // a removal is a row of the horse too
        {"05100024,A\x1B,x,\n", "a control character (U+001B) in 馬名"},
        {"05100024,A,x,12/19\n", "bad 更新日時 \"12/19\""},
    };
    for (const auto& [rows, english] : cases) {
        const HorseNoteCsvContent content = ParseHorseNotesCsv(kNotesHeading + good + rows);
        ASSERT_EQ(content.refused.size(), 1u) << rows;
        EXPECT_EQ(content.refused[0].line, 3) << rows;
        EXPECT_NE(content.refused[0].reason.english.find(english), std::string::npos)
            << rows << "\n"
            << content.refused[0].reason.english;
    }
}

// The headings are found by name; what the file leaves out is not taken, what it must have
// or cannot have refuses it at line 1.
TEST(HorseCsv, HeadingsByName) {
    const std::vector<WatchKind> kinds = DefaultWatchKinds();
    const std::pair<std::string, const char*> refused[] = {
        {"", "line 1 is not the heading"},
        {"馬コード,馬名,メモ\n", "no heading 種類"},
        {"馬名,種類\n", "no heading 馬コード"},
        {"馬コード,種類,種類\n", "the heading \"種類\" is given twice"},
        {"馬コード,種類,印\n", "unknown heading \"印\""},
        {"日付,開催場所,レース番号,馬番,馬名,馬コード,印,メモ\n", "unknown heading \"日付\""},
    };
    for (const auto& [file, english] : refused) {
        const WatchCsvContent content = ParseWatchCsv(file, kinds);
        ASSERT_EQ(content.refused.size(), 1u) << file;
        EXPECT_EQ(content.refused[0].line, 1);
        EXPECT_NE(content.refused[0].reason.english.find(english), std::string::npos)
            << content.refused[0].reason.english;
    }
    // Another order, optional columns left out, a blank line between rows.
    const WatchCsvContent some = ParseWatchCsv("種類,馬コード\r\n危険,24100000\r\n\r\n", kinds);
    ASSERT_TRUE(some.refused.empty());
    ASSERT_EQ(some.taken.size(), 1u);
    EXPECT_EQ(some.rows, 1);
    EXPECT_EQ(some.taken[0].horse.code, "24100000");
    EXPECT_EQ(some.taken[0].horse.kind, 3);
    EXPECT_FALSE(some.taken[0].hasName);
    EXPECT_FALSE(some.taken[0].hasNote);
    // The tidy form's number must be the named kind's; a renamed kind is known by its name.
    std::vector<WatchKind> renamed = kinds;
    renamed[3].name = "穴";
    const std::string tidy = "馬コード,馬名,種類番号,種類,メモ,登録日時\n";
    EXPECT_TRUE(ParseWatchCsv(tidy + "24100000,A,4,穴,,\n", renamed).refused.empty());
    EXPECT_FALSE(ParseWatchCsv(tidy + "24100000,A,4,穴,,\n", kinds).refused.empty());
    const WatchCsvContent wrong = ParseWatchCsv(tidy + "24100000,A,2,穴,,\n", renamed);
    ASSERT_EQ(wrong.refused.size(), 1u);
    EXPECT_NE(wrong.refused[0].reason.english.find("is not the number of 穴 (4)"),
              std::string::npos);
}

TEST(HorseCsv, EveryBadRowIsCounted) {
    std::string file = kNotesHeading;
    file += "05100023,A,x,\n";
    for (int k = 0; k < 30; ++k) file += "1,A,x,\n";
    const HorseNoteCsvContent content = ParseHorseNotesCsv(file);
    EXPECT_EQ(content.rows, 31);
    EXPECT_EQ(content.refusedRows, 30);
    EXPECT_TRUE(content.taken.empty());
    // Only the first are kept with their reasons, so that a long bad file is not held.
    ASSERT_EQ(content.refused.size(), kKeptRefusals);
    EXPECT_EQ(content.refused[6].line, 9);
}

// Written and read back, the lists are what they were: texts with commas, quotes, line
// breaks and tabs, in the order of the codes.
TEST(HorseCsv, WrittenAndReadBackAsTheyWere) {
    const std::vector<WatchedHorse> horses = {
        {"24100000", "ヨルキング", 3, "", "2026-12-20 09:00"},
        {"05100023", "Comma, \"Q\"", 2, "先行\n\t力あり, \"強い\"", "2026-12-19 10:42"},
    };
    const std::string csv = WatchListCsv(horses, DefaultWatchKinds(), false);
    EXPECT_EQ(csv, kWatchHeading +
                       "05100023,\"Comma, \"\"Q\"\"\",狙い,\"先行\n\t力あり, \"\"強い\"\"\","
                       "2026-12-19 10:42\n24100000,ヨルキング,危険,,2026-12-20 09:00\n");
    for (const bool tidy : {false, true}) {
        const WatchCsvContent back =
            ParseWatchCsv(WatchListCsv(horses, DefaultWatchKinds(), tidy), DefaultWatchKinds());
        ASSERT_TRUE(back.refused.empty()) << back.refused[0].reason.english;
        ASSERT_EQ(back.taken.size(), 2u);
        EXPECT_EQ(back.taken[0].horse, horses[1]);
        EXPECT_EQ(back.taken[1].horse, horses[0]);
    }
    const std::vector<HorseNote> notes = {
        {"05100023", "アオゾラ", "a,\"b\"\nc", "2026-12-19 10:42"}};
    const HorseNoteCsvContent back = ParseHorseNotesCsv(HorseNotesCsv(notes, false));
    ASSERT_TRUE(back.refused.empty());
    ASSERT_EQ(back.taken.size(), 1u);
    EXPECT_EQ(back.taken[0].note, notes[0]);
}

// A merge keeps the horses the file does not name and the time a horse was put on the list,
// and leaves out what would not change.
TEST(HorseCsv, MergeKeepsWhatTheFileDoesNotSay) {
    const std::vector<WatchedHorse> stored = {
        {"05100023", "アオゾラ", 1, "先行", "2026-01-05 08:00"},
        {"19990001", "キタ", 2, "", "2026-02-01 12:00"},
        {"24100000", "ヨルキング", 3, "重", "2026-03-01 12:00"},
    };
    const WatchCsvContent rows = ParseWatchCsv(
        "馬コード,種類,メモ,登録日時\n"
        "05100023,危険,差し,2026-12-19 10:42\n"  // changed; its time kept
        "24100000,危険,重,\n"                    // as it was
        "30000001,注目,,2026-12-19 10:42\n",     // new, with the file's time
        DefaultWatchKinds());
    ASSERT_TRUE(rows.refused.empty());
    const WatchMerge merge = MergeWatchList(stored, rows.taken);
    EXPECT_EQ(merge.added, 1);
    EXPECT_EQ(merge.changed, 1);
    EXPECT_EQ(merge.unchanged, 1);
    const std::vector<WatchedHorse> put = {
        {"05100023", "アオゾラ", 3, "差し", "2026-01-05 08:00"},
        {"30000001", "", 1, "", "2026-12-19 10:42"},
    };
    EXPECT_EQ(merge.put, put);

    const std::vector<HorseNote> notes = {
        {"05100023", "アオゾラ", "先行", "2026-01-05 08:00"},
        {"19990001", "キタ", "重", "2026-02-01 12:00"},
        {"24100000", "ヨルキング", "逃げ", "2026-03-01 12:00"},
    };
    const HorseNoteCsvContent noteRows = ParseHorseNotesCsv(
        "馬コード,馬名,覚え書き,更新日時\n"
        "05100023,アオゾラ,差し,2026-01-05 08:00\n"    // changed: the time of the import
        "19990001,キタ,,\n"                            // removed
        "24100000,ヨルキング,逃げ,2026-12-24 00:00\n"  // as it was
        "30000001,ミナミ,,\n"                          // nothing to remove
        "30000002,カゼ,新馬,2026-12-19 10:42\n");      // new, with the file's time
    ASSERT_TRUE(noteRows.refused.empty());
    const HorseNotesMerge noteMerge = MergeHorseNotes(notes, noteRows.taken);
    EXPECT_EQ(noteMerge.added, 1);
    EXPECT_EQ(noteMerge.changed, 1);
    EXPECT_EQ(noteMerge.removed, 1);
    EXPECT_EQ(noteMerge.unchanged, 2);
    const std::vector<HorseNote> notePut = {
        {"05100023", "アオゾラ", "差し", ""},
        {"19990001", "キタ", "", ""},
        {"30000002", "カゼ", "新馬", "2026-12-19 10:42"},
    };
    EXPECT_EQ(noteMerge.put, notePut);
}

}  // namespace
