// The whole way of a race day: the input is split into the five files, the day is loaded,
// every race is selected, every item of every runner formatted, the rows sorted by one key
// and by three, and the table written as CSV each time.
//
// Input: four header bytes, then the files separated by 0x1E in the order runner file, JO,
// TY, OZ, BA (bytes after a fifth separator belong to BA).
//   byte 0: bit 0 the runner-file form (extended when set), bits 1 to 3 the three keys'
//           directions (descending when set)
//   bytes 1 to 3: the sort keys' items (modulo 56; 56 makes the second or third key "none")
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "FuzzDoc.h"
#include "MemoryFile.h"
#include "analysis/OddsCsv.h"
#include "analysis/OddsPanels.h"
#include "analysis/StyleLists.h"
#include "data/Sjis.h"
#include "document/RaceOdds.h"
#include "items/ColumnCatalog.h"
#include "table/CellFormat.h"
#include "table/TableCsv.h"

namespace {

// Rows and fields of RFC 4180 text; the fields of each row are counted.
std::vector<std::size_t> CsvShape(const std::string& text) {
    std::vector<std::size_t> rows;
    std::size_t fields = 1;
    bool quoted = false, any = false;
    for (char c : text) {
        any = true;
        if (c == '"') {
            quoted = !quoted;  // a doubled quote toggles twice
        } else if (!quoted && c == ',') {
            ++fields;
        } else if (!quoted && c == '\n') {
            rows.push_back(fields);
            fields = 1;
            any = false;
        }
    }
    if (any) rows.push_back(fields);
    return rows;
}

// Every item of every runner as CSV, converted to UTF-8 as the output is. Its shape must
// survive the conversion: no byte of a damaged name may eat a separator or a quote.
void WriteTable(const CNuvraDoc& doc) {
    static const std::vector<int> kAllItems = [] {
        std::vector<int> items(kItemCount);
        for (int item = 0; item < kItemCount; ++item) items[item] = item;
        return items;
    }();
    const std::vector<std::size_t> shape = CsvShape(Utf8FromSjis(BuildTableCsv(doc, kAllItems)));
    if (shape.size() != doc.Rows().size() + 1) std::abort();
    for (std::size_t fields : shape)
        if (fields != kItemCount + 1u) std::abort();
}

void WriteRaceTexts(const CNuvraDoc& doc) {
    int index = -1;
    std::string text;
    if (!doc.FindRaceProgram(index)) return;
    doc.ComposeStartLine(index, text);
    doc.ComposeCourseText(index, text);
    doc.ComposeConditionText(index, text);
    Utf8FromSjis(text);
}

// As a heading click sorts, then as the composite sort dialog does.
void SortAndWrite(CNuvraDoc& doc, const std::array<SortLevel, 3>& keys) {
    const std::size_t runners = doc.Rows().size();
    doc.SortByItem(keys[0].descending, keys[0].item, true);
    if (doc.Rows().size() != runners) std::abort();
    WriteTable(doc);
    doc.SortByItem(keys[0].descending, keys[0].item, false);
    doc.SortComposite(keys[0].item, keys[1].item, keys[1].descending, keys[2].item,
                      keys[2].descending, 0, static_cast<int>(doc.Rows().size()) - 1);
    if (doc.Rows().size() != runners) std::abort();
    WriteTable(doc);
}

// What the odds and development windows and --odds compute for the race: every panel in
// both forms, a full turn of the axis each way, and the CSV rows.
void ReadOdds(const CNuvraDoc& doc) {
    RaceOdds odds;
    LoadRaceOdds(doc, odds);
    WinRows(odds, doc.Rows());
    PlaceRows(odds, doc.Rows());
    for (const auto& row : OddsCsvRows(odds))
        for (const std::string& field : row) Utf8FromSjis(field);
    int axis = 1;
    for (int step = 0; step <= odds.Horses(); ++step) {
        QuinellaRows(odds, doc.Rows(), kQuinellaStandard, axis);
        QuinellaRows(odds, doc.Rows(), kQuinellaAll, axis);
        axis = NextAxis(odds, axis);
    }
    for (int step = 0; step <= odds.Horses(); ++step) axis = PreviousAxis(odds, axis);
    if (axis < 1 || axis > RaceOdds::kHorses) std::abort();
    const StyleLists styles = BuildStyleLists(doc.Rows());
    for (const auto& row : styles)
        if (row.size() > static_cast<std::size_t>(kStyleSlots)) std::abort();
    Utf8FromSjis(DevelopmentCaption(doc));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile files[5] = {MemoryFile("kya"), MemoryFile("jo"), MemoryFile("ty"),
                                  MemoryFile("oz"), MemoryFile("ba")};
    static const FileType kTypes[5] = {kKya, kJo, kTy, kOz, kBa};
    if (size < 4) return 0;
    const std::uint8_t flags = data[0];
    std::array<SortLevel, 3> keys;
    for (int k = 0; k < 3; ++k) {
        int item = data[1 + k] % (kItemCount + 1);
        if (item == kItemCount) item = k == 0 ? 0 : kSortLevelNone;
        keys[k] = {static_cast<std::int16_t>(item), (flags >> (1 + k) & 1) != 0};
    }

    std::string_view rest = AsText(data + 4, size - 4);
    MemorySettingsStore store;
    RecordingNotifier notifier;
    CNuvraDoc doc(store, notifier);
    doc.OnNewDocument();
    doc.Day().kyaVariant = flags & 1 ? 2 : 1;
    for (int f = 0; f < 5; ++f) {
        std::size_t cut = f < 4 ? rest.find('\x1E') : std::string_view::npos;
        if (!files[f].ok() || !files[f].Write(rest.substr(0, cut))) return 0;
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        doc.Day().dataPaths.ForType(kTypes[f]) = files[f].Path();
        doc.Day().fileEnabled[kTypes[f]] = true;
    }
    doc.LoadAll();
    for (const std::string& m : notifier.messages) Utf8FromSjis(m);

    doc.VisitRaces([&](const std::string&, const std::string&) {
        WriteTable(doc);
        WriteRaceTexts(doc);
        Utf8FromSjis(doc.TitleText());
        SortAndWrite(doc, keys);
        ReadOdds(doc);
    });
    return 0;
}
