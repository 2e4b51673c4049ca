/*
 * Supplies the Shift-JIS headings, long names and help texts of the display items, and reads and
 * writes the user's choice of columns. The literals in kItems are converted once, at the first
 * lookup, and later lookups return references into that converted copy. The choice is stored as
 * item numbers parted by commas. Saving puts items 0 and 1 in front by itself, while loading
 * returns the whole list with those two included, so a loaded list can't be passed back unchanged.
 */
#include "table/ColumnCatalog.h"

#include <array>
#include <unordered_map>

#include "data/FieldConvert.h"
#include "data/SettingsStore.h"
#include "data/Sjis.h"

// LoadColumnSet hands this to the settings as the fallback. It differs from the set that
// ParseColumnString gives for an empty text, which is items 0 to 16.
const char* const kDefaultColumnString = "0,1,2,3,4,5,6,11,14,17,6,7,19,21,18,10,23";

namespace {

// The position in kItems is the item number, so entries can't be moved or left out. A missing
// entry at the end would still compile but leave null pointers, which std::string_view can't take.
struct ItemText {
    const char* heading;
    const char* longName;
    const char* help;
};

// The blanks inside some headings are part of them: they set those columns' widths.
constexpr ItemText kItems[kItemCount] = {
    /* 0 */ {"馬枠", "馬番/枠", ""},
    /* 1 */ {"\u3000\u3000 \u3000馬\u3000\u3000名 \u3000\u3000\u3000  ", "馬名", ""},
    /* 2 */
    {"単勝ky", "基準単勝ｵｯｽﾞ(KYA)", "独自に導き出された単勝オッズ。\n\n［読み込み元]KYAデータ"},
    /* 3 */
    {"複勝ky", "基準複勝ｵｯｽﾞ(KYA)", "独自に導き出された複勝オッズ。\n\n［読み込み元]KYAデータ"},
    /* 4 */
    {"総合ky", "総合指数(KYA)",
     "IDM・騎手指数・情報指数を合計した指数値。\n\n[読みこみ元]KYAデータ"},
    /* 5 */
    {"IDMky", "IDM(KYA)",
     "ｽﾋﾟｰﾄﾞ指値に記憶（ﾚｰｽ内容・馬場状態・当日の馬のｺﾝﾃﾞｨｼｮﾝ等）を\nﾚｰｽ毎に調整し数値化したもの。"
     "\n[読みこみ元]KYAデータ"},
    /* 6 */
    {"騎手ky", "騎手指数(KYA)",
     "基準オッズと騎手の連対率の関係を元に算出された指数値。\n\n[読みこみ元]KYAデータ"},
    /* 7 */
    {"情報ky", "情報指数(KYA)",
     "基準オッズ、厩舎指数、調教指数等様々な情報を元に算出された指数値。\n[読みこみ元]KYAデータ"},
    /* 8 */ {"人気指", "人気指数", "その馬の人気を指数化したもの。\n\n[読みこみ元]KYAデータ"},
    /* 9 */
    {"調教指", "調教指数",
     "各専門誌・情報誌が担当の調教コースにおいてどれだけ正確に判断\nしているかを数値化したﾃﾞｰﾀﾍﾞｰｽ"
     "を元に、各専門誌・情報誌の印を\n分析した数値。\u3000\u3000[読みこみ元]KYAデータ"},
    /* 10 */
    {"厩舎指", "厩舎指数",
     "各専門誌・情報誌の予想・評論家等と厩舎との密接度を数値化した\nﾃﾞｰﾀﾍﾞｰｽを元に、各専門誌・情報"
     "誌の印を分析した数値\n[読みこみ元]KYAデータ"},
    /* 11 */
    {"上昇", "上昇度",
     "前走時のパドックにおける馬体・気性から判断した上昇度。\n\n[読みこみ元]KYAデータ"},
    /* 12 */
    {"脚質", "脚質ｺｰﾄﾞ",
     "過去の競争実績より、その馬の脚質を判断したｺｰﾄﾞ。\n\u3000逃げ・先行・差し・追込・好位差し・自"
     "在\n[読みこみ元]KYAデータ"},
    /* 13 */
    {"距適", "距離適性ｺｰﾄﾞ",
     "該当馬の実績・血統・馬体から判断される距離適性を判断したｺｰﾄﾞ。\n\u3000短距離・中距離・長距離"
     "・マイル\n[読みこみ元]KYAデータ"},
    /* 14 */ {"ﾛｰﾃ", "ﾛｰﾃｰｼｮﾝ", "間に金曜日が入っている数。連闘は０。\n\n[読みこみ元]KYAデータ"},
    /* 15 */ {"単人", "基準人気順位", "基準人気順位\n\n[読みこみ元]KYAデータ"},
    /* 16 */ {"複人", "基準複勝人気順位", "基準複勝人気順位\n\n[読みこみ元]KYAデータ"},
    /* 17 */
    {"矢印", "矢印ｺｰﾄﾞ",
     "調教から見た馬の調子をわかりやすく５段階評価したもの。\n\u3000デキ抜群・上昇・平行線・やや下"
     "降気味・でき落ち\n[読みこみ元]KYAデータ"},
    /* 18 */
    {"厩舎評価", "厩舎評価ｺｰﾄﾞ",
     "厩舎サイドの期待度をわかりやすく４段階評価したもの。\n\u3000超強気・強気・現状維持・弱気\n["
     "読みこみ元]KYAデータ"},
    /* 19 */
    {"騎連対", "騎手連対率",
     "騎手別に基準ｵｯｽﾞ範囲毎の連対成績を集計したもの。\n\n[読みこみ元]KYAデータ"},
    /* 20 */
    {"激走", "激走指数",
     "過去の高配当ﾚｰｽを分析し、得られた激走する様々な要素を数値化\nし合計したもの。\n[読みこみ元]"
     "KYAデータ"},
    /* 21 */
    {" 蹄ﾀｲﾌﾟ", "蹄ｺｰﾄﾞ",
     "ﾊﾟﾄﾞｯｸでの観察により馬の蹄を分類したもの。\n大きさ：大・中・小\u3000形状：立・標準・ベタ\n["
     "読みこみ元]KYAデータ"},
    /* 22 */
    {"重適", "重適性ｺｰﾄﾞ",
     "過去の成績、蹄の形状等から、その馬の重馬場への適性を３段階評\n価したもの。\u3000\u3000◎：得意"
     "\u3000○：普通\u3000△：苦手\u3000--：ﾃﾞｰﾀ無し\n[読みこみ元]KYAデータ"},
    /* 23 */
    {"クラスコード", "クラスｺｰﾄﾞ",
     "馬の能力をクラスで分けたもの\n\u3000＜一覧はﾍﾙﾌﾟ参照＞\n[読みこみ元]KYAデータ"},
    /* 24 */ {"特◎", "特定情報◎", "専門情報誌の特定の情報値。\n\n[読みこみ元]KYAデータ"},
    /* 25 */ {"特○", "特定情報○", "専門情報誌の特定の情報値。\n\n[読みこみ元]KYAデータ"},
    /* 26 */ {"特▲", "特定情報▲", "専門情報誌の特定の情報値。\n\n[読みこみ元]KYAデータ"},
    /* 27 */ {"特△", "特定情報△", "専門情報誌の特定の情報値。\n\n[読みこみ元]KYAデータ"},
    /* 28 */ {"特×", "特定情報×", "専門情報誌の特定の情報値。\n\n[読みこみ元]KYAデータ"},
    /* 29 */ {"総◎", "総合情報◎", "専門情報誌の情報値。\n\n[読みこみ元]KYAデータ"},
    /* 30 */ {"総○", "総合情報○", "専門情報誌の情報値。\n\n[読みこみ元]KYAデータ"},
    /* 31 */ {"総▲", "総合情報▲", "専門情報誌の情報値。\n\n[読みこみ元]KYAデータ"},
    /* 32 */ {"総△", "総合情報△", "専門情報誌の情報値。\n\n[読みこみ元]KYAデータ"},
    /* 33 */ {"総×", "総合情報×", "専門情報誌の情報値。\n\n[読みこみ元]KYAデータ"},
    /* 34 */ {"ブリンカ", "ブリンカ", "\n\n[読みこみ元]KYAデータ"},
    /* 35 */ {"騎\u3000手\u3000名\u3000", "騎手名", "\n\n[読みこみ元]KYAデータ"},
    /* 36 */ {"負担重", "負担重量", "\n\n[読みこみ元]KYAデータ"},
    /* 37 */ {"見習", "見習い区分", "\n\n[読みこみ元]KYAデータ"},
    /* 38 */ {"調 教 師 名 \u3000", "調教師名", "\n\n[読みこみ元]KYAデータ"},
    /* 39 */ {"調所", "調教師所属", "\n\n[読みこみ元]KYAデータ"},
    /* 40 */
    {"単勝jo", "基準単勝ｵｯｽﾞ(JO)", "独自に導き出された単勝オッズ。\n\n［読み込み元]JOデータ"},
    /* 41 */
    {"複勝jo", "基準複勝ｵｯｽﾞ(JO)", "独自に導き出された複勝オッズ。\n\n［読み込み元]JOデータ"},
    /* 42 */
    {"CID調", "CID調教素点",
     "総合専門情報誌を基本としたﾃﾞｰﾀﾍﾞｰｽから調教関係情報を数値化。\n\n［読み込み元]JOデータ"},
    /* 43 */
    {"CID厩", "CID厩舎素点",
     "総合専門情報誌を基本としたﾃﾞｰﾀﾍﾞｰｽから厩舎関係情報を数値化。\n\n［読み込み元]JOデータ"},
    /* 44 */
    {"CID素", "CID素点",
     "CID調教素点とCID厩舎素点より、関西・関東の情報の特色を十分に\n生かした割合で算出した数値。"
     "\u3000値範囲：２０強<>-１５弱\n［読み込み元]JOデータ"},
    /* 45 */
    {"CID", "CID値",
     "CID指数２の差につき、１馬身の設定で（CID素点＋クラス持ち点）より\n算出。相手との力関係（デキ"
     "の良さ）が計れる。\n［読み込み元]JOデータ"},
    /* 46 */
    {"LS指", "LS指数",
     "過去のﾚｰｽで高配当的中成績の良かった情報を選出し、その情報を\n重視して算出した指数。２０点満点"
     "での評価。\n［読み込み元]JOデータ"},
    /* 47 */
    {"LS評", "LS評価",
     "LS指数を算出際に選出した情報が、厩舎関係の情報とリンクしている場合にABC評価される。\n［読み込"
     "み元]JOデータ"},
    /* 48 */ {" EM ", "EM", "EM\n\n［読み込み元]JOデータ"},
    /* 49 */ {"IDMtｙ", "IDM(TY)", "IDM値。前日情報（KYAﾃﾞｰﾀ）と同じ。\n\n［読み込み元]TYデータ"},
    /* 50 */
    {"騎手ty", "騎手指数(TY)", "騎手指数。前日情報（KYAﾃﾞｰﾀ）と同じ。\n\n［読み込み元]TYデータ"},
    /* 51 */
    {"情報ty", "情報指数(TY)", "情報指数。前日情報（KYAﾃﾞｰﾀ）と同じ。\n\n［読み込み元]TYデータ"},
    /* 52 */
    {"ｵｯｽﾞ指", "ｵｯｽﾞ指数",
     "時系列ｵｯｽﾞ分析からの推奨馬を数値化したもの。\n\u3000◎：５点\u3000○：３・４点\u3000▲：２点"
     "\u3000として算出。\n［読み込み元]TYデータ"},
    /* 53 */
    {"ﾊﾟﾄﾞｯｸ", "ﾊﾟﾄﾞｯｸ指数",
     "ﾊﾟﾄﾞｯｸからの推奨馬を数値化したもの。\n\u3000◎：５点\u3000○：４点\u3000▲：３点\u3000注：２点"
     "\u3000として算出。\n［読み込み元]TYデータ"},
    /* 54 */
    {"総合ty", "総合指数(ＴＹ)", "総合指数。前日情報（KYAﾃﾞｰﾀ）と同じ。\n\n［読み込み元]TYデータ"},
    /* 55 */
    {"馬具", "馬具変更情報",
     "馬装具（ﾌﾞﾘﾝｶやﾊﾐ等）を前走から変更したかどうかを表します。\n\u3000特注：特に効果があると思わ"
     "れる場合\n［読み込み元]TYデータ"},
};

// Owns the converted texts, in arrays indexed by item number, so that the lookups can return
// references instead of converting at each call.
struct Catalogue {
    std::array<std::string, kItemCount> headings;
    std::array<std::string, kItemCount> longNames;
    std::array<std::string, kItemCount> helps;
    std::unordered_map<std::string, int> itemByHeading;
    std::string bracketHeading;

    Catalogue() {
        for (int n = 0; n < kItemCount; ++n) {
            headings[n] = ToSjis(std::string_view(kItems[n].heading));
            longNames[n] = ToSjis(std::string_view(kItems[n].longName));
            helps[n] = ToSjis(std::string_view(kItems[n].help));
            // The key is the whole converted heading, blanks included. emplace keeps the entry
            // already there, so if two items shared a heading, the lower number would be found.
            itemByHeading.emplace(headings[n], n);
        }
        // This heading belongs to no item and stays out of the map, so ItemFromHeading returns -1
        // for it.
        bracketHeading = ToSjis(std::string_view("枠番"));
    }
};

// Being local to the function, the catalogue is built at the first call, whatever the order in
// which other static objects start, and C++ makes that safe across threads. It isn't changed
// afterwards.
const Catalogue& TheCatalogue() {
    static const Catalogue catalogue;
    return catalogue;
}

// A lookup with a bad item number returns a reference to this, which outlives the call as a
// temporary would not.
const std::string kEmpty;

// The arrays are indexed without a check of their own, so each lookup by number asks this first.
bool IsItem(int n) {
    return n >= 0 && n < kItemCount;
}

}  // namespace

const std::string& ItemHeading(int item) {
    return IsItem(item) ? TheCatalogue().headings[item] : kEmpty;
}

const std::string& ItemLongName(int item) {
    return IsItem(item) ? TheCatalogue().longNames[item] : kEmpty;
}

const std::string& ItemHelpText(int item) {
    return IsItem(item) ? TheCatalogue().helps[item] : kEmpty;
}

// The match is byte for byte in Shift-JIS: "EM" without the blanks around it doesn't find item 48.
// The copy to std::string is needed because the map's find takes its key type.
int ItemFromHeading(std::string_view sjisHeading) {
    const auto& map = TheCatalogue().itemByHeading;
    auto it = map.find(std::string(sjisHeading));
    return it == map.end() ? -1 : it->second;
}

const std::string& BracketHeading() {
    return TheCatalogue().bracketHeading;
}

// Order and duplicates are kept: "6,7,6" gives 6, 7, 6. Empty parts and numbers out of range are
// dropped, so "0,1,,99,5" gives 0, 1, 5. The 0 to 16 set is only for an empty text; "99" alone
// gives an empty list.
std::vector<int> ParseColumnString(std::string_view stored) {
    std::vector<int> items;
    if (stored.empty()) {
        for (int n = 0; n <= 16; ++n) items.push_back(n);
        return items;
    }
    std::size_t pos = 0;
    // pos may equal the size after a closing comma. For "4," the second round starts at 2, finds
    // an empty part and moves pos to 3, which ends the loop. Without a comma left, comma becomes
    // the size, so the last number is read too.
    while (pos <= stored.size()) {
        std::size_t comma = stored.find(',', pos);
        if (comma == std::string_view::npos) comma = stored.size();
        if (comma > pos) {
            // Only a hand-edited store holds anything but item numbers: skip the rest.
            const std::int32_t n = ParseInteger(stored.substr(pos, comma - pos));
            if (IsItem(n)) items.push_back(n);
        }
        pos = comma + 1;
    }
    return items;
}

// chosenItems must leave out 0 and 1, which are written here: {2, 5} gives "0,1,2,5", and an empty
// list gives "0,1". Numbers aren't checked; ParseColumnString drops the bad ones when the text is
// read back.
std::string BuildColumnString(const std::vector<int>& chosenItems) {
    std::string s = "0,1";
    for (int n : chosenItems) {
        s += ',';
        s += std::to_string(n);
    }
    return s;
}

std::vector<int> LoadColumnSet(SettingsStore& settings) {
    return ParseColumnString(settings.GetText("Top", "Key", kDefaultColumnString));
}

// Uses the same section and key as LoadColumnSet; the two must change together. Take the leading 0
// and 1 off a loaded list before saving it, or {0, 1, 4} is stored as "0,1,0,1,4".
void SaveColumnSet(SettingsStore& settings, const std::vector<int>& chosenItems) {
    settings.SetText("Top", "Key", BuildColumnString(chosenItems));
}

std::vector<std::string> ColumnHeadings(const std::vector<int>& items) {
    std::vector<std::string> headings;
    headings.reserve(items.size());
    // A number that is no item still adds an empty heading, so headings[i] always belongs to
    // items[i].
    for (int n : items) headings.push_back(ItemHeading(n));
    return headings;
}
