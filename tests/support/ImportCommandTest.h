#pragma once

// What the tests of the keyed imports (--import-figures, --import-results) run on: two small
// days of runners in a folder, kebario run there with its own settings and data folders.
// The test target defines KEBARIO_EXE.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "ShellRun.h"
#include "data/Sjis.h"

class ImportCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_.Path("days"));
        // 2026-12-19: 東京 1R with three runners; 2026-12-20: 東京 1R with two.
        Day("days/KYA261219.txt", {"アオゾラ", "ミナミ", "キタ"});
        Day("days/KYB261220.txt", {"ヒカリ", "カゼ"}, kExtendedRunnerWidth);
    }

    void Day(const std::string& name, const std::vector<std::string>& horses,
             std::size_t width = kRunnerWidth) {
        std::string kya;
        for (std::size_t h = 0; h < horses.size(); ++h) {
            std::string line(width, ' ');
            line.replace(0, 10, "05265301" + std::string(h < 9 ? "0" : "") + std::to_string(h + 1));
            const std::string sjis = ToSjis(std::string_view(horses[h]));
            line.replace(18, sjis.size(), sjis);
            kya += line + "\r\n";
        }
        dir_.File(name, kya);
    }

    // data: the user's data folder (XDG_DATA_HOME), where the store lives.
    Result Run(const std::string& args, const std::string& data = "data") {
        return RunShell("cd '" + dir_.Root() + "' && XDG_CONFIG_HOME='" + dir_.Path("config") +
                            "' XDG_DATA_HOME='" + dir_.Path(data) + "' " KEBARIO_EXE " " + args,
                        dir_.Path("stderr.txt"));
    }

    std::string Store(const std::string& data = "data") {
        return dir_.Path(data) + "/Tarnowe/ケバリオ/notes.sqlite";
    }

    TempDir dir_;
};
