#include "cli/StoreCommands.h"

#include <QFile>
#include <filesystem>
#include <fstream>

#include "cli/Bilingual.h"
#include "cli/CommandLine.h"
#include "qt/AppIdentity.h"

namespace {

constexpr std::size_t kNamedRefusals = 5;

void Say(const std::string& japanese, const std::string& english) {
    SayBilingual({japanese, english});
}

}  // namespace

std::string UserStoreFile() {
    return QFile::encodeName(UserStorePath()).toStdString();
}

std::unique_ptr<SqliteUserStore> OpenStoreToRead(bool& failed) {
    failed = false;
    const std::string path = UserStoreFile();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return nullptr;
    auto store = std::make_unique<SqliteUserStore>(path);
    const StoreState state = store->Open();
    if (state != StoreState::Ready && state != StoreState::ReadOnly) {
        Say("保存先を読めません。" + store->LastError(), "the store cannot be read: " + path);
        failed = true;
        return nullptr;
    }
    return store;
}

std::optional<std::string> ReadImportFile(const std::string& path, std::size_t limit, int& status) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    char block[1 << 16];
    while (in.is_open() && bytes.size() <= limit) {
        in.read(block, sizeof block);
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
        if (!in) break;
    }
    if (!in.is_open() || in.bad()) {
        Say(path + " を読みこめません", "cannot read " + path);
        status = kUsageError;
        return std::nullopt;
    }
    if (bytes.size() > limit) {
        const std::string megabytes = std::to_string(limit >> 20);
        Say(path + " は大きすぎます (" + megabytes + " MB まで)。何も書きこみませんでした。",
            path + " is too large (at most " + megabytes + " MB): nothing was written.");
        status = 1;
        return std::nullopt;
    }
    return bytes;
}

int SayRefusedRows(const std::vector<CsvRefusal>& refused, std::size_t count, int rows) {
    for (std::size_t i = 0; i < refused.size() && i < kNamedRefusals; ++i) {
        const CsvRefusal& r = refused[i];
        Say(std::to_string(r.line) + " 行目: " + r.reason.japanese,
            "line " + std::to_string(r.line) + ": " + r.reason.english);
    }
    if (count > kNamedRefusals)
        Say("ほかに " + std::to_string(count - kNamedRefusals) + " 行",
            "and " + std::to_string(count - kNamedRefusals) + " more");
    Say(std::to_string(rows) + " 行中 " + std::to_string(count) +
            " 行を取りこめないため、何も書きこみませんでした。",
        std::to_string(count) + " of " + std::to_string(rows) +
            " rows refused: nothing was written.");
    return 1;
}
