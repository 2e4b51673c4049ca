#pragma once

// The generated season of 1,000 days that the season benchmarks share (kebario_gen --season
// 1000: plain files, month folders, stored ZIP and LZH archives) and its index, made once into
// the build folder (or KEBARIO_BENCH_SEASON). Needs KEBARIO_BINARY, KEBARIO_GEN and
// KEBARIO_BENCH_SEASON_DEFAULT.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string BenchQuoted(const std::string& s) {
    return "'" + s + "'";
}

inline const std::string& BenchSeasonRoot() {
    static const std::string root = [] {
        const char* dir = std::getenv("KEBARIO_BENCH_SEASON");
        return std::string(dir ? dir : KEBARIO_BENCH_SEASON_DEFAULT);
    }();
    return root;
}
inline std::string BenchSeason() {
    return BenchSeasonRoot() + "/season";
}
inline std::string BenchSeasonIndex() {
    return BenchSeasonRoot() + "/index.sqlite";
}
// The environment of a kebario process: settings and data in the season's folder.
inline std::string BenchSeasonEnv() {
    return "XDG_CONFIG_HOME=" + BenchQuoted(BenchSeasonRoot() + "/config") +
           " XDG_DATA_HOME=" + BenchQuoted(BenchSeasonRoot() + "/data") + " ";
}

// The season and its index, made when missing.
inline bool BenchSeasonReady() {
    static const bool ready = [] {
        namespace fs = std::filesystem;
        const std::string season = BenchSeason();
        if (!fs::exists(season + "/.complete")) {
            fs::remove_all(season);
            if (std::system(
                    (KEBARIO_GEN " --season 1000 --out " + BenchQuoted(season) + " >/dev/null")
                        .c_str()) != 0)
                return false;
            std::FILE* mark = std::fopen((season + "/.complete").c_str(), "w");
            if (mark) std::fclose(mark);
        }
        if (!fs::exists(BenchSeasonIndex()) &&
            std::system((BenchSeasonEnv() + KEBARIO_BINARY " --export-db " +
                         BenchQuoted(BenchSeasonIndex()) + " --incremental " + BenchQuoted(season) +
                         " 2>/dev/null")
                            .c_str()) != 0)
            return false;
        return true;
    }();
    return ready;
}
