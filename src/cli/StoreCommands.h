#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Notifier.h"
#include "document/FigureDays.h"
#include "store/SqliteUserStore.h"
#include "table/CsvRecords.h"

// What the commands on the user's store share: the store opened to be read, a CSV file
// read for an import, and the refused rows of an import said.

// The user's store's path (native).
std::string UserStoreFile();

// The user's store opened to be read: null when it does not exist yet (it is not made to be
// read); `failed` set, with the message said, when it exists but cannot be read.
std::unique_ptr<SqliteUserStore> OpenStoreToRead(bool& failed);

// A file's bytes, at most `limit` of them; nullopt, with the message said, when it cannot be
// read (`status` 2) or is larger (`status` 1).
std::optional<std::string> ReadImportFile(const std::string& path, std::size_t limit, int& status);

// The first five refused rows by line and reason, how many more (of `count` in all), and that
// nothing was written; returns the exit status 1.
int SayRefusedRows(const std::vector<CsvRefusal>& refused, std::size_t count, int rows);

struct CommandLine;

// The days an import's CSV is matched against: the runner files, folders and archives named
// (line.runnerFiles), checked; null, with the message said, when one is no such thing or they
// name no day (`status` 2). `word` is the command's, for the messages.
std::unique_ptr<FigureDays> ImportDays(const CommandLine& line, const char* word,
                                       Notifier& notifier, int& status);

// A report of lines ending in "\n", each Japanese line said with its English one.
void SayReportLines(const std::string& japanese, const std::string& english);
