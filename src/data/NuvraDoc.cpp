/*
 * Implements the document that holds a race day: it restores the file paths from the settings,
 * reads the enabled files, answers look-ups for the current race and tells the attached views
 * about changes. The first element of entries is the current race, and the look-ups start from it.
 * OnNewDocument loads the paths but switches every file off, so fileEnabled has to be set after it
 * and before LoadAll.
 */
#include "data/NuvraDoc.h"

#include <algorithm>

#include "data/Sjis.h"

const char* const kPathDefaultKudasai = "ﾌｧｲﾙを指定してください";
const char* const kPathDefaultKudasai2 = "ﾌｧｲﾙを指定して下さい";
const char* const kPathDefaultZea = "工事中";

namespace {

constexpr const char* kSection = "PATH";

struct PathSetting {
    const char* name;
    PathSlot slot;
    // The address of the text pointer, not its value: a constexpr table may hold the address of a
    // const pointer variable but may not read one that is not constexpr itself.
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
    : settings_(settings), notifier_(notifier) {
    // The entries exist from the start with codes of 0, whereas the reserve calls below only set
    // capacity and leave those containers empty.
    entries.resize(18);
    for (auto& e : entries) e.venueCode = 0, e.raceCode = 0;
    runners.reserve(350);
    baseOdds.reserve(36);
    infos.reserve(350);
    lateInfos.reserve(350);
    programs.reserve(36);
    venueNames.reserve(17);
    raceLabels.reserve(17);
}

CNuvraDoc::~CNuvraDoc() {
    for (int type = 0; type <= 4; ++type) ClearType(type);
    // Writes back the variant and all six paths, including changes made since they were loaded.
    SaveSettings();
}

bool CNuvraDoc::OnNewDocument() {
    selectedVenueText.clear();
    selectedRaceText.clear();
    runnerDataLoaded = false;
    fileEnabled.fill(false);
    LoadSettings();
    SetTitle("");
    return true;
}

void CNuvraDoc::LoadSettings() {
    // The variant is a 16-bit value: a stored number keeps its low 16 bits.
    kyaVariant = static_cast<std::int16_t>(settings_.GetInt(kSection, "KYA", 1));
    for (const auto& s : kPathSettings)
        dataPaths[s.slot] = settings_.GetText(kSection, s.name, *s.defaultText);
}

void CNuvraDoc::SaveSettings() {
    settings_.SetInt(kSection, "KYA", kyaVariant);
    for (const auto& s : kPathSettings) settings_.SetText(kSection, s.name, dataPaths[s.slot]);
}

// Returns whether the runner file was read in this call; the results of the other files do not
// count. runnerDataLoaded is only ever set here, so it keeps an earlier true when the runner file
// fails or is disabled.
bool CNuvraDoc::LoadAll() {
    bool runnerRead = false;
    if (fileEnabled[kKya] && ReadDataFile(dataPaths.ForType(kKya), kKya)) {
        runnerDataLoaded = true;
        runnerRead = true;
    }
    for (FileType type : {kJo, kTy, kOz, kZea, kBa})
        if (fileEnabled[type]) ReadDataFile(dataPaths.ForType(type), type);
    return runnerRead;
}

std::int32_t CNuvraDoc::GetCurrentRaceCode() const {
    // With no entries the largest value of the type stands for "no race"; the venue below does the
    // same.
    return entries.empty() ? 2147483647 : entries.front().raceCode;
}

std::int16_t CNuvraDoc::GetCurrentVenueCode() const {
    return entries.empty() ? 32767 : entries.front().venueCode;
}

bool CNuvraDoc::FindRaceProgram(int& index) const {
    // Entries carry one more digit than programs: 51 / 10 gives venue 5.
    const int venue = GetCurrentVenueCode() / 10;
    const std::int32_t race = GetCurrentRaceCode();
    bool found = false;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        if (programs[i].venueCode == venue && programs[i].raceCode == race) {
            // The loop runs on, so the last match wins; without a match index stays untouched.
            index = static_cast<int>(i);
            found = true;
        }
    }
    return found;
}

// Path, flag and records go together, so that LoadAll does not read the file again and
// SaveSettings stores an empty path.
void CNuvraDoc::ForgetBaseOdds() {
    dataPaths[PathSlot::Oz].clear();
    fileEnabled[kOz] = false;
    baseOdds.clear();
}

const RunnerExtraTexts* CNuvraDoc::ExtraTextsOf(const RunnerRecord& record) const {
    if (record.extraTextsIndex < 0 ||
        static_cast<std::size_t>(record.extraTextsIndex) >= runnerExtraTexts.size())
        return nullptr;
    return &runnerExtraTexts[record.extraTextsIndex];
}

void CNuvraDoc::AddView(DocView* view) {
    // A view added twice is kept once and so updated once.
    if (std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void CNuvraDoc::RemoveView(DocView* view) {
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

void CNuvraDoc::UpdateAllViews() {
    // A view may remove itself while being told; walk a copy.
    auto views = views_;
    for (DocView* v : views) v->OnUpdate();
}

void CNuvraDoc::RegisterVenue(std::int16_t venueCode) {
    static const std::string kVenueTexts[10] = {
        ToSjis(std::string_view("01:札幌")), ToSjis(std::string_view("02:函館")),
        ToSjis(std::string_view("03:福島")), ToSjis(std::string_view("04:新潟")),
        ToSjis(std::string_view("05:東京")), ToSjis(std::string_view("06:中山")),
        ToSjis(std::string_view("07:中京")), ToSjis(std::string_view("08:京都")),
        ToSjis(std::string_view("09:阪神")), ToSjis(std::string_view("10:小倉")),
    };
    const int code = venueCode / 10;
    // Lines of one venue come in runs: the code just registered needs no look-up.
    if (code == lastRegisteredVenue_) return;
    // The shortcut above relies on this value: whoever empties venueNames must reset it too, or
    // the next line of the same venue would not be registered.
    lastRegisteredVenue_ = code;
    auto it = venueNames.find(code);
    // The conditional makes a temporary string, which the reference keeps alive to the end of the
    // function. A code outside 1 to 10 is registered with an empty text.
    const std::string& text = (code >= 1 && code <= 10) ? kVenueTexts[code - 1] : std::string();
    if (it == venueNames.end())
        venueNames.emplace(code, text);
    else if (it->second != text)
        it->second = text;
}
