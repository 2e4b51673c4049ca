#pragma once

// What the window benchmarks share: a document over an in-memory store, and the run of the
// registered benchmarks.
#include <benchmark/benchmark.h>

#include "DocTestAccess.h"
#include "data/Notifier.h"
#include "data/SettingsStore.h"
#include "document/NuvraDoc.h"

struct BenchDay {
    MemorySettingsStore settings;
    RecordingNotifier notifier;
    CNuvraDoc doc{settings, notifier};
};

// Runs what the command line asks for; the program's exit status.
inline int RunBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
