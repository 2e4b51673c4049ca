/*
 * Lets tests read and change the document's internal state directly. DocTestAccess returns
 * references to the members themselves, and the free functions forward to it when given a mutable
 * document. Given a const document, the overloads of the same name go through its public accessors
 * instead, so the constness of the argument decides whether the result can be written.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/NuvraDoc.h"

// The document's race state as a test sets it up: rows, selection texts, sort levels.
struct DocTestAccess {
    // A change made through this reference takes effect in the document at once and calls no view
    // update. Adding rows can reallocate the vector, which invalidates references to single rows
    // taken earlier.
    static std::vector<RunnerEntry>& Rows(CNuvraDoc& d) { return d.entries_; }
    static std::array<std::int16_t, 3>& SortItems(CNuvraDoc& d) { return d.sortItems_; }
    static std::string& TitleText(CNuvraDoc& d) { return d.titleText_; }
    static std::string& SelectedVenueText(CNuvraDoc& d) { return d.selectedVenueText_; }
    static std::string& SelectedRaceText(CNuvraDoc& d) { return d.selectedRaceText_; }
    static std::unordered_map<std::string, std::string>& RaceLabels(CNuvraDoc& d) {
        return d.raceLabels_;
    }
    // Assigning a callable here replaces the one the document held.
    static std::function<void(std::size_t)>& AfterEachRead(CNuvraDoc& d) {
        return d.afterEachRead_;
    }
    static std::string& RaceDate(CNuvraDoc& d) { return d.raceDate_; }
};
inline std::vector<RunnerEntry>& RowsOf(CNuvraDoc& d) {
    return DocTestAccess::Rows(d);
}
inline std::array<std::int16_t, 3>& SortItemsOf(CNuvraDoc& d) {
    return DocTestAccess::SortItems(d);
}
inline std::string& TitleTextOf(CNuvraDoc& d) {
    return DocTestAccess::TitleText(d);
}
inline std::string& SelectedVenueTextOf(CNuvraDoc& d) {
    return DocTestAccess::SelectedVenueText(d);
}
inline std::string& SelectedRaceTextOf(CNuvraDoc& d) {
    return DocTestAccess::SelectedRaceText(d);
}
inline std::unordered_map<std::string, std::string>& RaceLabelsOf(CNuvraDoc& d) {
    return DocTestAccess::RaceLabels(d);
}
// Chosen for a const CNuvraDoc, so a test that only inspects rows cannot alter them by mistake.
inline const std::vector<RunnerEntry>& RowsOf(const CNuvraDoc& d) {
    return d.Rows();
}
inline const std::array<std::int16_t, 3>& SortItemsOf(const CNuvraDoc& d) {
    return d.SortItems();
}
inline const std::string& TitleTextOf(const CNuvraDoc& d) {
    return d.TitleText();
}
inline const std::string& SelectedVenueTextOf(const CNuvraDoc& d) {
    return d.SelectedVenueText();
}
inline const std::string& SelectedRaceTextOf(const CNuvraDoc& d) {
    return d.SelectedRaceText();
}
inline const std::unordered_map<std::string, std::string>& RaceLabelsOf(const CNuvraDoc& d) {
    return d.RaceLabels();
}
// Has no const overload, so it needs a mutable document.
inline std::function<void(std::size_t)>& AfterEachReadOf(CNuvraDoc& d) {
    return DocTestAccess::AfterEachRead(d);
}
// The day's race date, as reading a runner file of that date sets it.
inline std::string& RaceDateOf(CNuvraDoc& d) {
    // Assigning to the result changes the date string alone: no file is read, and rows and labels
    // stay as they were.
    return DocTestAccess::RaceDate(d);
}
