#pragma once

#include <cstdint>
#include <string_view>

#include "document/NuvraDoc.h"

// One document for the whole fuzzing run; its records are emptied now and then so that
// memory stays bounded.
inline CNuvraDoc& FuzzDoc() {
    static MemorySettingsStore store;
    static RecordingNotifier notifier;
    static CNuvraDoc doc(store, notifier);
    if (doc.Day().runners.size() > 10000) {
        for (int t = 0; t < kFileTypeCount; ++t) doc.ClearType(t);
        notifier.messages.clear();
        notifier.icons.clear();
    }
    return doc;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
