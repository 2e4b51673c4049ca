#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/Records.h"
#include "items/CodeTexts.h"

// The display items: numbers 0 to 55 naming the table's columns. Every rule that depends on
// the item (texts, alignment, sort key, cell form) is one entry of the item table, so the
// table view, the sort engine, the dialogs and the printed sheet agree.
constexpr int kItemCount = 56;

// The horizontal place of a cell's text in its column.
enum class ItemAlign : std::uint8_t { Left, Right, Centre };

// How a cell's text is built from the item's value. The dash text (ItemEntry::dashes
// hyphens) stands for a value the form does not show.
enum class CellForm : std::uint8_t {
    Tenths,                   // "%.1f" of v / 10; dashes when missing
    TenthsIfNotNegative,      // the same; dashes below 0
    Trunc,                    // v / 10 toward zero; dashes when missing
    TruncIfNotNegative,       // the same; dashes below 0
    TruncIfPositive,          // the same; dashes at 0 or below
    HundredthsIfNotNegative,  // "%.1f" of v / 100; dashes below 0
    Code,                     // the item's code table; dashes when missing
    CodeIfNotNegative,        // the same; dashes below 0
    Rotation,                 // v / 10 for 0..9999, "初" when missing, dashes otherwise
    Text,                     // the stored text; dashes when empty
};

// The row field an item shows: a number (widened with its sign, also the sort key) or a text.
using ItemNumberField = std::int32_t (*)(const RunnerEntry&);
using ItemTextField = std::string_view (*)(const RunnerEntry&);
using CodeTableText = CellText (*)(int code);

struct ItemEntry {
    // UTF-8 source texts; ItemHeading and the others give them in Shift-JIS.
    const char* heading;
    const char* longName;
    const char* help;  // "" for items 0 and 1
    ItemAlign align;
    // Exactly one is set. A number item sorts by its value; a text item has no sort key.
    ItemNumberField number;
    ItemTextField text;
    CellForm form;
    std::uint8_t dashes;
    CodeTableText codes;  // for the code forms only
};

// The table is visible to the compiler so that the formatter and the sort engine compile
// each item's field and form into direct code.
#define KEBARIO_ITEM_NUMBER(field) [](const RunnerEntry& e) -> std::int32_t { return e.field; }
#define KEBARIO_ITEM_TEXT(field) \
    [](const RunnerEntry& e) -> std::string_view { return e.field.view(); }

// One entry per item: heading, long name, help text, then alignment, field, cell form, dash
// count and code table. The blanks inside some headings are part of them: they set those
// columns' widths. The horse name (1) is right-aligned like any number: it is left-aligned
// because it stands in the second column (CellAlignment).
inline constexpr ItemEntry kItemTable[kItemCount] = {
    /* 0 */ {"馬枠", "馬番/枠", "", ItemAlign::Right, KEBARIO_ITEM_NUMBER(horseNumber), nullptr,
             CellForm::Trunc, 2, nullptr},
    /* 1 */
    {"\u3000\u3000 \u3000馬\u3000\u3000名 \u3000\u3000\u3000  ", "馬名", "", ItemAlign::Right,
     nullptr, KEBARIO_ITEM_TEXT(horseName), CellForm::Text, 4, nullptr},
    /* 2 */
    {"単勝ky", "基準単勝ｵｯｽﾞ(KYA)", "独自に導き出された単勝オッズ。\n\n［読み込み元]KYAデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(baseWinOdds), nullptr, CellForm::Tenths, 5, nullptr},
    /* 3 */
    {"複勝ky", "基準複勝ｵｯｽﾞ(KYA)", "独自に導き出された複勝オッズ。\n\n［読み込み元]KYAデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(basePlaceOdds), nullptr, CellForm::Tenths, 5, nullptr},
    /* 4 */
    {"総合ky", "総合指数(KYA)",
     "IDM・騎手指数・情報指数を合計した指数値。\n\n[読みこみ元]KYAデータ", ItemAlign::Right,
     KEBARIO_ITEM_NUMBER(totalIndex), nullptr, CellForm::Tenths, 5, nullptr},
    /* 5 */
    {"IDMky", "IDM(KYA)",
     "ｽﾋﾟｰﾄﾞ指値に記憶（ﾚｰｽ内容・馬場状態・当日の馬のｺﾝﾃﾞｨｼｮﾝ等）を\nﾚｰｽ毎に調整し数値化したもの。"
     "\n[読みこみ元]KYAデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(idm), nullptr, CellForm::Tenths, 5, nullptr},
    /* 6 */
    {"騎手ky", "騎手指数(KYA)",
     "基準オッズと騎手の連対率の関係を元に算出された指数値。\n\n[読みこみ元]KYAデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(jockeyIndex), nullptr, CellForm::TenthsIfNotNegative, 5,
     nullptr},
    /* 7 */
    {"情報ky", "情報指数(KYA)",
     "基準オッズ、厩舎指数、調教指数等様々な情報を元に算出された指数値。\n[読みこみ元]KYAデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(infoIndex), nullptr, CellForm::TenthsIfNotNegative, 5,
     nullptr},
    /* 8 */
    {"人気指", "人気指数", "その馬の人気を指数化したもの。\n\n[読みこみ元]KYAデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(popularityIndex), nullptr, CellForm::TruncIfNotNegative,
     5, nullptr},
    /* 9 */
    {"調教指", "調教指数",
     "各専門誌・情報誌が担当の調教コースにおいてどれだけ正確に判断\nしているかを数値化したﾃﾞｰﾀﾍﾞｰｽ"
     "を元に、各専門誌・情報誌の印を\n分析した数値。\u3000\u3000[読みこみ元]KYAデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(trainingIndex), nullptr, CellForm::Tenths, 5, nullptr},
    /* 10 */
    {"厩舎指", "厩舎指数",
     "各専門誌・情報誌の予想・評論家等と厩舎との密接度を数値化した\nﾃﾞｰﾀﾍﾞｰｽを元に、各専門誌・情報"
     "誌の印を分析した数値\n[読みこみ元]KYAデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(stableIndex), nullptr, CellForm::Tenths, 5, nullptr},
    /* 11 */
    {"上昇", "上昇度",
     "前走時のパドックにおける馬体・気性から判断した上昇度。\n\n[読みこみ元]KYAデータ",
     ItemAlign::Centre, KEBARIO_ITEM_NUMBER(improvement), nullptr, CellForm::Code, 4, RiseText},
    /* 12 */
    {"脚質", "脚質ｺｰﾄﾞ",
     "過去の競争実績より、その馬の脚質を判断したｺｰﾄﾞ。\n\u3000逃げ・先行・差し・追込・好位差し・自"
     "在\n[読みこみ元]KYAデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(runningStyle), nullptr, CellForm::Code, 3,
     RunningStyleText},
    /* 13 */
    {"距適", "距離適性ｺｰﾄﾞ",
     "該当馬の実績・血統・馬体から判断される距離適性を判断したｺｰﾄﾞ。\n\u3000短距離・中距離・長距離"
     "・マイル\n[読みこみ元]KYAデータ",
     ItemAlign::Centre, KEBARIO_ITEM_NUMBER(distanceAptitude), nullptr, CellForm::Code, 3,
     DistanceAptitudeText},
    /* 14 */
    {"ﾛｰﾃ", "ﾛｰﾃｰｼｮﾝ", "間に金曜日が入っている数。連闘は０。\n\n[読みこみ元]KYAデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(rotation), nullptr, CellForm::Rotation, 3, nullptr},
    /* 15 */
    {"単人", "基準人気順位", "基準人気順位\n\n[読みこみ元]KYAデータ", ItemAlign::Right,
     KEBARIO_ITEM_NUMBER(baseWinRank), nullptr, CellForm::TruncIfPositive, 3, nullptr},
    /* 16 */
    {"複人", "基準複勝人気順位", "基準複勝人気順位\n\n[読みこみ元]KYAデータ", ItemAlign::Right,
     KEBARIO_ITEM_NUMBER(basePlaceRank), nullptr, CellForm::TruncIfPositive, 3, nullptr},
    /* 17 */
    {"矢印", "矢印ｺｰﾄﾞ",
     "調教から見た馬の調子をわかりやすく５段階評価したもの。\n\u3000デキ抜群・上昇・平行線・やや下"
     "降気味・でき落ち\n[読みこみ元]KYAデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(trainingArrow), nullptr, CellForm::CodeIfNotNegative, 4,
     ArrowText},
    /* 18 */
    {"厩舎評価", "厩舎評価ｺｰﾄﾞ",
     "厩舎サイドの期待度をわかりやすく４段階評価したもの。\n\u3000超強気・強気・現状維持・弱気\n["
     "読みこみ元]KYAデータ",
     ItemAlign::Centre, KEBARIO_ITEM_NUMBER(stableRating), nullptr, CellForm::Code, 4,
     StableRatingText},
    /* 19 */
    {"騎連対", "騎手連対率",
     "騎手別に基準ｵｯｽﾞ範囲毎の連対成績を集計したもの。\n\n[読みこみ元]KYAデータ", ItemAlign::Right,
     KEBARIO_ITEM_NUMBER(jockeyTop2Rate), nullptr, CellForm::Tenths, 5, nullptr},
    /* 20 */
    {"激走", "激走指数",
     "過去の高配当ﾚｰｽを分析し、得られた激走する様々な要素を数値化\nし合計したもの。\n[読みこみ元]"
     "KYAデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(surgeIndex), nullptr, CellForm::Trunc, 4, nullptr},
    /* 21 */
    {" 蹄ﾀｲﾌﾟ", "蹄ｺｰﾄﾞ",
     "ﾊﾟﾄﾞｯｸでの観察により馬の蹄を分類したもの。\n大きさ：大・中・小\u3000形状：立・標準・ベタ\n["
     "読みこみ元]KYAデータ",
     ItemAlign::Centre, KEBARIO_ITEM_NUMBER(hoofCode), nullptr, CellForm::Code, 3, HoofText},
    /* 22 */
    {"重適", "重適性ｺｰﾄﾞ",
     "過去の成績、蹄の形状等から、その馬の重馬場への適性を３段階評\n価したもの。\u3000\u3000◎：得意"
     "\u3000○：普通\u3000△：苦手\u3000--：ﾃﾞｰﾀ無し\n[読みこみ元]KYAデータ",
     ItemAlign::Centre, KEBARIO_ITEM_NUMBER(heavyTrackCode), nullptr, CellForm::Code, 3,
     HeavyTrackText},
    /* 23 */
    {"クラスコード", "クラスｺｰﾄﾞ",
     "馬の能力をクラスで分けたもの\n\u3000＜一覧はﾍﾙﾌﾟ参照＞\n[読みこみ元]KYAデータ",
     ItemAlign::Left, KEBARIO_ITEM_NUMBER(classCode), nullptr, CellForm::Code, 3, ClassText},
    /* 24 */
    {"特◎", "特定情報◎", "専門情報誌の特定の情報値。\n\n[読みこみ元]KYAデータ", ItemAlign::Right,
     KEBARIO_ITEM_NUMBER(specialMarks[0]), nullptr, CellForm::TruncIfNotNegative, 3, nullptr},
    /* 25 */
    {"特○", "特定情報○", "専門情報誌の特定の情報値。\n\n[読みこみ元]KYAデータ", ItemAlign::Right,
     KEBARIO_ITEM_NUMBER(specialMarks[1]), nullptr, CellForm::TruncIfNotNegative, 3, nullptr},
    /* 26 */
    {"特▲", "特定情報▲", "専門情報誌の特定の情報値。\n\n[読みこみ元]KYAデータ", ItemAlign::Right,
     KEBARIO_ITEM_NUMBER(specialMarks[2]), nullptr, CellForm::TruncIfNotNegative, 3, nullptr},
    /* 27 */
    {"特△", "特定情報△", "専門情報誌の特定の情報値。\n\n[読みこみ元]KYAデータ", ItemAlign::Right,
     KEBARIO_ITEM_NUMBER(specialMarks[3]), nullptr, CellForm::TruncIfNotNegative, 3, nullptr},
    /* 28 */
    {"特×", "特定情報×", "専門情報誌の特定の情報値。\n\n[読みこみ元]KYAデータ", ItemAlign::Right,
     KEBARIO_ITEM_NUMBER(specialMarks[4]), nullptr, CellForm::TruncIfNotNegative, 3, nullptr},
    /* 29 */
    {"総◎", "総合情報◎", "専門情報誌の情報値。\n\n[読みこみ元]KYAデータ", ItemAlign::Right,
     KEBARIO_ITEM_NUMBER(overallMarks[0]), nullptr, CellForm::TruncIfNotNegative, 3, nullptr},
    /* 30 */
    {"総○", "総合情報○", "専門情報誌の情報値。\n\n[読みこみ元]KYAデータ", ItemAlign::Right,
     KEBARIO_ITEM_NUMBER(overallMarks[1]), nullptr, CellForm::TruncIfNotNegative, 3, nullptr},
    /* 31 */
    {"総▲", "総合情報▲", "専門情報誌の情報値。\n\n[読みこみ元]KYAデータ", ItemAlign::Right,
     KEBARIO_ITEM_NUMBER(overallMarks[2]), nullptr, CellForm::TruncIfNotNegative, 3, nullptr},
    /* 32 */
    {"総△", "総合情報△", "専門情報誌の情報値。\n\n[読みこみ元]KYAデータ", ItemAlign::Right,
     KEBARIO_ITEM_NUMBER(overallMarks[3]), nullptr, CellForm::TruncIfNotNegative, 3, nullptr},
    /* 33 */
    {"総×", "総合情報×", "専門情報誌の情報値。\n\n[読みこみ元]KYAデータ", ItemAlign::Right,
     KEBARIO_ITEM_NUMBER(overallMarks[4]), nullptr, CellForm::TruncIfNotNegative, 3, nullptr},
    /* 34 */
    {"ブリンカ", "ブリンカ", "\n\n[読みこみ元]KYAデータ", ItemAlign::Centre,
     KEBARIO_ITEM_NUMBER(blinker), nullptr, CellForm::Code, 3, BlinkerText},
    /* 35 */
    {"騎\u3000手\u3000名\u3000", "騎手名", "\n\n[読みこみ元]KYAデータ", ItemAlign::Left, nullptr,
     KEBARIO_ITEM_TEXT(jockeyName), CellForm::Text, 9, nullptr},
    /* 36 */
    {"負担重", "負担重量", "\n\n[読みこみ元]KYAデータ", ItemAlign::Right,
     KEBARIO_ITEM_NUMBER(weightCarried), nullptr, CellForm::HundredthsIfNotNegative, 5, nullptr},
    /* 37 */
    {"見習", "見習い区分", "\n\n[読みこみ元]KYAデータ", ItemAlign::Centre,
     KEBARIO_ITEM_NUMBER(apprenticeCode), nullptr, CellForm::Code, 3, ApprenticeText},
    /* 38 */
    {"調 教 師 名 \u3000", "調教師名", "\n\n[読みこみ元]KYAデータ", ItemAlign::Left, nullptr,
     KEBARIO_ITEM_TEXT(trainerName), CellForm::Text, 11, nullptr},
    /* 39 */
    {"調所", "調教師所属", "\n\n[読みこみ元]KYAデータ", ItemAlign::Right, nullptr,
     KEBARIO_ITEM_TEXT(trainerBase), CellForm::Text, 3, nullptr},
    /* 40 */
    {"単勝jo", "基準単勝ｵｯｽﾞ(JO)", "独自に導き出された単勝オッズ。\n\n［読み込み元]JOデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(winOddsJo), nullptr, CellForm::Tenths, 4, nullptr},
    /* 41 */
    {"複勝jo", "基準複勝ｵｯｽﾞ(JO)", "独自に導き出された複勝オッズ。\n\n［読み込み元]JOデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(placeOddsJo), nullptr, CellForm::Tenths, 4, nullptr},
    /* 42 */
    {"CID調", "CID調教素点",
     "総合専門情報誌を基本としたﾃﾞｰﾀﾍﾞｰｽから調教関係情報を数値化。\n\n［読み込み元]JOデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(cidTraining), nullptr, CellForm::Tenths, 4, nullptr},
    /* 43 */
    {"CID厩", "CID厩舎素点",
     "総合専門情報誌を基本としたﾃﾞｰﾀﾍﾞｰｽから厩舎関係情報を数値化。\n\n［読み込み元]JOデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(cidStable), nullptr, CellForm::Tenths, 4, nullptr},
    /* 44 */
    {"CID素", "CID素点",
     "CID調教素点とCID厩舎素点より、関西・関東の情報の特色を十分に\n生かした割合で算出した数値。"
     "\u3000値範囲：２０強<>-１５弱\n［読み込み元]JOデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(cidRaw), nullptr, CellForm::Tenths, 4, nullptr},
    /* 45 */
    {"CID", "CID値",
     "CID指数２の差につき、１馬身の設定で（CID素点＋クラス持ち点）より\n算出。相手との力関係（デキ"
     "の良さ）が計れる。\n［読み込み元]JOデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(cid), nullptr, CellForm::Trunc, 3, nullptr},
    /* 46 */
    {"LS指", "LS指数",
     "過去のﾚｰｽで高配当的中成績の良かった情報を選出し、その情報を\n重視して算出した指数。２０点満点"
     "での評価。\n［読み込み元]JOデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(lsIndex), nullptr, CellForm::Tenths, 4, nullptr},
    /* 47 */
    {"LS評", "LS評価",
     "LS指数を算出際に選出した情報が、厩舎関係の情報とリンクしている場合にABC評価される。\n［読み込"
     "み元]JOデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(lsRating), nullptr, CellForm::Tenths, 4, nullptr},
    /* 48 */
    {" EM ", "EM", "EM\n\n［読み込み元]JOデータ", ItemAlign::Right, KEBARIO_ITEM_NUMBER(em),
     nullptr, CellForm::Trunc, 2, nullptr},
    /* 49 */
    {"IDMtｙ", "IDM(TY)", "IDM値。前日情報（KYAﾃﾞｰﾀ）と同じ。\n\n［読み込み元]TYデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(idmTy), nullptr, CellForm::Tenths, 4, nullptr},
    /* 50 */
    {"騎手ty", "騎手指数(TY)", "騎手指数。前日情報（KYAﾃﾞｰﾀ）と同じ。\n\n［読み込み元]TYデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(jockeyIndexTy), nullptr, CellForm::Tenths, 4, nullptr},
    /* 51 */
    {"情報ty", "情報指数(TY)", "情報指数。前日情報（KYAﾃﾞｰﾀ）と同じ。\n\n［読み込み元]TYデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(infoIndexTy), nullptr, CellForm::Tenths, 4, nullptr},
    /* 52 */
    {"ｵｯｽﾞ指", "ｵｯｽﾞ指数",
     "時系列ｵｯｽﾞ分析からの推奨馬を数値化したもの。\n\u3000◎：５点\u3000○：３・４点\u3000▲：２点"
     "\u3000として算出。\n［読み込み元]TYデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(oddsIndexTy), nullptr, CellForm::Tenths, 4, nullptr},
    /* 53 */
    {"ﾊﾟﾄﾞｯｸ", "ﾊﾟﾄﾞｯｸ指数",
     "ﾊﾟﾄﾞｯｸからの推奨馬を数値化したもの。\n\u3000◎：５点\u3000○：４点\u3000▲：３点\u3000注：２点"
     "\u3000として算出。\n［読み込み元]TYデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(paddockIndexTy), nullptr, CellForm::Tenths, 5, nullptr},
    /* 54 */
    {"総合ty", "総合指数(ＴＹ)", "総合指数。前日情報（KYAﾃﾞｰﾀ）と同じ。\n\n［読み込み元]TYデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(totalIndexTy), nullptr, CellForm::Tenths, 4, nullptr},
    /* 55 */
    {"馬具", "馬具変更情報",
     "馬装具（ﾌﾞﾘﾝｶやﾊﾐ等）を前走から変更したかどうかを表します。\n\u3000特注：特に効果があると思わ"
     "れる場合\n［読み込み元]TYデータ",
     ItemAlign::Right, KEBARIO_ITEM_NUMBER(equipmentChangeTy), nullptr, CellForm::Code, 3,
     EquipmentText},
};

#undef KEBARIO_ITEM_NUMBER
#undef KEBARIO_ITEM_TEXT

// The entry of an item, or null outside 0..55.
constexpr const ItemEntry* FindItem(int item) {
    return item >= 0 && item < kItemCount ? &kItemTable[item] : nullptr;
}

// These three also name the figure and rank columns (Columns.h); they are empty for a number
// that is no column.
// Whether an item's number shows in its cell as a value, not as dashes (nor as 初).
constexpr bool ItemShowsValue(const ItemEntry& entry, std::int32_t v) {
    switch (entry.form) {
        case CellForm::Tenths:
        case CellForm::Trunc:
        case CellForm::Code:
            return v != kMissing;
        case CellForm::TenthsIfNotNegative:
        case CellForm::TruncIfNotNegative:
        case CellForm::HundredthsIfNotNegative:
        case CellForm::CodeIfNotNegative:
            return v >= 0;
        case CellForm::TruncIfPositive:
            return v > 0;
        case CellForm::Rotation:
            return v >= 0 && v <= 9999;
        case CellForm::Text:
            return false;
    }
    return false;
}

// The heading drawn in the header row; it also sets the column's width.
const std::string& ItemHeading(int item);
// The name used in the status bar and in the column and sort dialogs.
const std::string& ItemLongName(int item);
// The column dialog's help text, lines broken by "\n". Empty for items 0 and 1.
const std::string& ItemHelpText(int item);
// The heading cut to a cell of maxBytes (Shift-JIS, never within a character); a rank column
// keeps its "順" at the end.
std::string CutHeading(int item, std::size_t maxBytes);
// The item whose heading, or long name, is exactly these Shift-JIS bytes, or -1. Both are
// distinct over the items.
int ItemFromHeading(std::string_view sjisHeading);
int ItemFromLongName(std::string_view sjisLongName);

// What an item's value is, as the list of items (--items) names it.
enum class ItemKind : std::uint8_t { Number, Text, Code };
ItemKind KindOfItem(int item);
// The data file an item is read from: "KYA" (the runner file, either variant), "KYB" (the
// runner file's second variant only), "JO" or "TY"; "" outside 0..55.
const char* ItemSourceFile(int item);
// The heading without the blanks that set its column's width ("騎手名"), UTF-8.
std::string UnpaddedHeading(int item);

// The alignment of an item's text in the column at that position. The second column (the
// horse name's) is left-aligned unless its item is centred.
ItemAlign CellAlignment(std::size_t position, int item);
