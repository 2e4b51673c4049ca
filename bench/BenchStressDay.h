#pragma once

// The hundred-day stress day (kebario_gen --out DIR --days 100, KEBARIO_BENCH_DATA=DIR) read
// once into a document: the extended runner file with its information files.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/Notifier.h"
#include "data/SettingsStore.h"
#include "document/NuvraDoc.h"

struct StressDayDoc {
    struct Quiet : Notifier {
        void Notify(std::string_view, NotifyIcon) override {}
    };
    MemorySettingsStore store;
    Quiet notifier;
    CNuvraDoc doc{store, notifier};
    std::string error;  // why the day could not be read; empty when it was
};

// withProgramme: the programme file (BA) read too, for what the races' post times drive.
inline StressDayDoc& StressDay(bool withProgramme = false) {
    static std::unique_ptr<StressDayDoc> days[2];
    std::unique_ptr<StressDayDoc>& day = days[withProgramme];
    if (day) return *day;
    day = [withProgramme] {
        auto d = std::make_unique<StressDayDoc>();
        const char* dir = std::getenv("KEBARIO_BENCH_DATA");
        if (!dir || !*dir) {
            d->error =
                "KEBARIO_BENCH_DATA is not set: run kebario_gen --out DIR --days 100 "
                "and set it to DIR";
            return d;
        }
        const std::filesystem::path base(dir);
        d->doc.Day().kyaVariant = 2;
        const struct {
            const char* name;
            FileType type;
        } files[] = {{"KYB261219.txt", kKya},
                     {"JO261219.txt", kJo},
                     {"TY261219.txt", kTy},
                     {"BA261219.txt", kBa}};
        for (const auto& f : files) {
            if (f.type == kBa && !withProgramme) continue;
            if (!d->doc.ReadDataFile((base / f.name).string(), f.type)) {
                d->error = std::string("cannot read ") + (base / f.name).string();
                return d;
            }
            d->doc.Day().fileEnabled[f.type] = true;
        }
        return d;
    }();
    return *day;
}
