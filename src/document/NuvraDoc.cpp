/*
 * Carries the document from its settings through loading to the views. The constructor takes over
 * the saved columns, OnNewDocument loads the paths and turns every file flag off, and LoadAll then
 * reads the files enabled since. The runner parser calls RegisterVenue line by line, and the
 * lookups join the first selected row to its programme record. Changes reach the windows through
 * UpdateAllViews, in the order AddView keeps. The destructor saves to the settings store, which
 * must therefore outlive the document.
 */
#include "document/NuvraDoc.h"

#include <algorithm>
#include <array>

#include "data/Sjis.h"
#include "data/Venues.h"
#include "items/ColumnCatalog.h"
#include "race/RaceTexts.h"

const char* const kPathDefaultKudasai = "ﾌｧｲﾙを指定してください";
const char* const kPathDefaultKudasai2 = "ﾌｧｲﾙを指定して下さい";
const char* const kPathDefaultZea = "工事中";

namespace {

constexpr const char* kSection = "PATH";

struct PathSetting {
    const char* name;
    PathSlot slot;
    // Points at the global pointer instead of copying it: its address is a constant expression,
    // its value is not, and the table is constexpr.
    const char* const* defaultText;
};

// In the order they are read and written.
constexpr PathSetting kPathSettings[] = {
    {"KYA_PATH", PathSlot::Kya, &kPathDefaultKudasai},
    {"JO_PATH", PathSlot::Jo, &kPathDefaultKudasai},
    {"TY_PATH", PathSlot::Ty, &kPathDefaultKudasai},
    {"OZ_PATH", PathSlot::Oz, &kPathDefaultKudasai2},
    {"ZEA_PATH", PathSlot::Zea, &kPathDefaultZea},
    {"BA_PATH", PathSlot::Ba, &kPathDefaultKudasai2},
};

}  // namespace

CNuvraDoc::CNuvraDoc(SettingsStore& settings, Notifier& notifier)
    : columnItems_(LoadColumnSet(settings)), settings_(settings), notifier_(notifier) {
    entries_.resize(18);
    // Until CollectRows replaces them, these placeholder rows make the current venue and race
    // codes 0, not the values returned for an empty list.
    for (auto& e : entries_) e.venueCode = 0, e.raceCode = 0;
    day_.runners.reserve(350);
    day_.baseOdds.reserve(36);
    day_.infos.reserve(350);
    day_.lateInfos.reserve(350);
    day_.programs.reserve(36);
    day_.venueNames.reserve(17);
    raceLabels_.reserve(17);
}

CNuvraDoc::~CNuvraDoc() {
    for (int type = 0; type <= 4; ++type) ClearType(type);
    SaveSettings();
}

bool CNuvraDoc::OnNewDocument() {
    selectedVenueText_.clear();
    selectedRaceText_.clear();
    day_.runnerDataLoaded = false;
    day_.fileEnabled.fill(false);
    noOddsTold_ = false;
    LoadSettings();
    SetTitle("");
    return true;
}

void CNuvraDoc::LoadSettings() {
    // The variant is a 16-bit value: a stored number keeps its low 16 bits.
    day_.kyaVariant = static_cast<std::int16_t>(settings_.GetInt(kSection, "KYA", 1));
    for (const auto& s : kPathSettings)
        day_.dataPaths[s.slot] = settings_.GetText(kSection, s.name, *s.defaultText);
}

void CNuvraDoc::SaveSettings() {
    settings_.SetInt(kSection, "KYA", day_.kyaVariant);
    for (const auto& s : kPathSettings) settings_.SetText(kSection, s.name, day_.dataPaths[s.slot]);
}

// The result speaks for the runner file alone; the outcome of the other reads is dropped. A failed
// runner read leaves runnerDataLoaded as it was, since OnNewDocument is what lowers it.
bool CNuvraDoc::LoadAll() {
    noOddsTold_ = false;
    bool runnerRead = false;
    if (day_.fileEnabled[kKya] && ReadDataFile(day_.dataPaths.ForType(kKya), kKya)) {
        day_.runnerDataLoaded = true;
        runnerRead = true;
    }
    for (FileType type : {kJo, kTy, kOz, kZea, kBa})
        if (day_.fileEnabled[type]) ReadDataFile(day_.dataPaths.ForType(type), type);
    return runnerRead;
}

std::int32_t CNuvraDoc::GetCurrentRaceCode() const {
    return entries_.empty() ? 2147483647 : entries_.front().raceCode;
}

std::int16_t CNuvraDoc::GetCurrentVenueCode() const {
    return entries_.empty() ? 32767 : entries_.front().venueCode;
}

bool CNuvraDoc::FindRaceProgram(int& index) const {
    // Rows carry ten times the venue code and programmes the plain one, so 50 becomes 5 before
    // comparing.
    const int venue = GetCurrentVenueCode() / 10;
    const std::int32_t race = GetCurrentRaceCode();
    bool found = false;
    for (std::size_t i = 0; i < day_.programs.size(); ++i) {
        if (day_.programs[i].venueCode == venue && day_.programs[i].raceCode == race) {
            // The loop runs on, so the last matching programme wins; without a match the caller's
            // index stays untouched.
            index = static_cast<int>(i);
            found = true;
        }
    }
    return found;
}

void CNuvraDoc::ForgetBaseOdds() {
    // SaveSettings will store this empty path unless another is set first.
    day_.dataPaths[PathSlot::Oz].clear();
    day_.fileEnabled[kOz] = false;
    day_.baseOdds.clear();
}

bool CNuvraDoc::FirstNoOddsOfDay() {
    if (noOddsTold_) return false;
    noOddsTold_ = true;
    return true;
}

const RaceProgram* CNuvraDoc::ProgramAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= day_.programs.size()) return nullptr;
    return &day_.programs[index];
}

// The three Compose methods leave out unchanged and return false when the index has no programme.
bool CNuvraDoc::ComposeStartLine(int index, std::string& out) const {
    const RaceProgram* race = ProgramAt(index);
    if (race) out = StartLineText(*race);
    return race != nullptr;
}

bool CNuvraDoc::ComposeCourseText(int index, std::string& out) const {
    const RaceProgram* race = ProgramAt(index);
    if (race) out = CourseLineText(*race);
    return race != nullptr;
}

bool CNuvraDoc::ComposeConditionText(int index, std::string& out) const {
    const RaceProgram* race = ProgramAt(index);
    if (race) out = ConditionsLineText(*race);
    return race != nullptr;
}

void CNuvraDoc::SetColumnItems(const std::vector<int>& items) {
    // The comparison includes order, so the same items rearranged count as a change.
    if (items == columnItems_) return;
    columnItems_ = items;
    UpdateAllViews(DocChange::Columns);
}

void CNuvraDoc::AddView(DocView* view) {
    if (std::find(views_.begin(), views_.end(), view) != views_.end()) return;
    // Views are told in their update order, those of one order as they came.
    auto at = std::upper_bound(views_.begin(), views_.end(), view, [](DocView* a, DocView* b) {
        // The binary search needs views_ sorted, so a view's UpdateOrder must not change while it
        // is registered.
        return a->UpdateOrder() < b->UpdateOrder();
    });
    views_.insert(at, view);
}

void CNuvraDoc::RemoveView(DocView* view) {
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

void CNuvraDoc::UpdateAllViews(DocChange change) {
    // A view may remove itself while being told; walk a copy, and skip the views gone.
    const auto views = views_;
    for (DocView* v : views)
        if (std::find(views_.begin(), views_.end(), v) != views_.end()) v->OnUpdate(change);
}

void CNuvraDoc::RegisterVenue(std::int16_t venueCode) {
    // Converted once, on first use. Index 0 stays empty and serves codes outside 1..10, which are
    // still registered.
    static const std::array<std::string, 11> kVenueTexts = [] {
        std::array<std::string, 11> texts;
        for (int code = 1; code <= 10; ++code)
            texts[code] = ToSjis(std::string_view(VenueText(code)));
        return texts;
    }();
    const int code = venueCode / 10;
    // Lines of one venue come in runs: the code just registered needs no look-up.
    if (code == lastRegisteredVenue_) return;
    // Code that empties venueNames must also reset this to kNoVenue, or the next line of the same
    // venue returns early and its name stays missing.
    lastRegisteredVenue_ = code;
    auto it = day_.venueNames.find(code);
    const std::string& text = (code >= 1 && code <= 10) ? kVenueTexts[code] : kVenueTexts[0];
    if (it == day_.venueNames.end())
        day_.venueNames.emplace(code, text);
    else if (it->second != text)
        it->second = text;
}
