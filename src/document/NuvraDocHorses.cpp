// The note on a horse and the watch list: kept by the horse's code, so they follow the horse
// to every day it runs.
#include <algorithm>

#include "data/Sjis.h"
#include "document/NuvraDoc.h"

namespace {

// The pointer leads into the map, so it holds only until that map is replaced or the entry goes.
// An empty code, as from a row out of range, finds nothing.
template <typename Map, typename Value = typename Map::mapped_type>
const Value* Find(const Map& map, const std::string& code) {
    if (code.empty()) return nullptr;
    auto it = map.find(code);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

// Builds fresh copies and takes them over only when something differs; the result tells the caller
// whether a redraw is due. With no readable store the notes and the watch list come out empty and
// the kinds are the defaults.
bool CNuvraDoc::ReadHorseNotes() {
    std::map<std::string, HorseNote> notes;
    std::map<std::string, WatchedHorse> watched;
    std::vector<WatchKind> kinds = DefaultWatchKinds();
    // A day without a date still shows what follows its horses.
    if (userStore_) {
        const StoreState state = userStore_->Open();
        if (state == StoreState::Ready || state == StoreState::ReadOnly) {
            // n.code is still whole when it serves as the key: std::move is only a cast, and the
            // move itself happens in the assignment, after the lookup.
            for (HorseNote& n : userStore_->HorseNotes()) notes[n.code] = std::move(n);
            for (WatchedHorse& w : userStore_->WatchList()) watched[w.code] = std::move(w);
            kinds = userStore_->WatchKinds();
        }
    }
    if (notes == horseNotes_ && watched == watched_ && kinds == watchKinds_) return false;
    horseNotes_ = std::move(notes);
    watched_ = std::move(watched);
    watchKinds_ = std::move(kinds);
    return true;
}

std::string CNuvraDoc::HorseCodeOf(int row) const {
    if (row < 0 || row >= static_cast<int>(entries_.size())) return {};
    return HorseCodeText(entries_[row].horseCode);
}

const HorseNote* CNuvraDoc::HorseNoteOf(int row) const {
    return Find(horseNotes_, HorseCodeOf(row));
}

const WatchedHorse* CNuvraDoc::WatchedOf(int row) const {
    return Find(watched_, HorseCodeOf(row));
}

const WatchKind* CNuvraDoc::WatchKindOf(int row) const {
    const WatchedHorse* horse = WatchedOf(row);
    return horse ? FindWatchKind(watchKinds_, horse->kind) : nullptr;
}

// Common end of the horse writes: a failure is told with the store's reason, a success reads
// everything back, so the maps show what was stored. The redraw does not depend on whether
// ReadHorseNotes saw a difference.
bool CNuvraDoc::ReportHorseWrite(bool written) {
    if (!written) {
        std::string message = "馬の覚え書き・注目馬を保存できませんでした。";
        if (userStore_ && !userStore_->LastError().empty())
            message += "\n" + userStore_->LastError();
        notifier_.Notify(ToSjis(std::string_view(message)), NotifyIcon::Exclamation);
        return false;
    }
    ReadHorseNotes();
    UpdateAllViews(DocChange::Notes);
    return true;
}

bool CNuvraDoc::SetHorseNote(int row, const std::string& text) {
    const std::string code = HorseCodeOf(row);
    if (code.empty() || !userStore_ || userStore_->Open() != StoreState::Ready) return false;
    const HorseNote* before = HorseNoteOf(row);
    // A horse without a note counts as having empty text, so confirming unchanged text succeeds
    // without a write.
    if ((before ? before->text : std::string()) == text) return true;
    return ReportHorseWrite(userStore_->PutHorseNote({code, HorseNameOf(row), text, {}}));
}

bool CNuvraDoc::SetWatched(int row, int kind, const std::string& note) {
    const std::string code = HorseCodeOf(row);
    if (code.empty()) return false;
    return PutWatched({code, HorseNameOf(row), kind, note, {}});
}

bool CNuvraDoc::PutWatched(const WatchedHorse& horse) {
    if (!userStore_ || userStore_->Open() != StoreState::Ready) return false;
    return ReportHorseWrite(userStore_->PutWatched({horse}));
}

// Takes the code instead of a row, so a horse that is not in the selected race can be removed.
bool CNuvraDoc::RemoveWatched(const std::string& code) {
    if (!userStore_ || userStore_->Open() != StoreState::Ready) return false;
    return ReportHorseWrite(userStore_->RemoveWatched({code}));
}

bool CNuvraDoc::SetWatchKinds(const std::vector<WatchKind>& kinds) {
    if (!userStore_ || userStore_->Open() != StoreState::Ready) return false;
    return ReportHorseWrite(userStore_->PutWatchKinds(kinds));
}
