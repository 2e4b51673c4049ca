#pragma once

#include <string_view>

// Every byte a headless command writes on standard output goes through WriteStandardOutput,
// and RunHeadless ends with FinishStandardOutput: a full disk or a failing device is never
// taken for success.

// Writes the bytes as they are. After a failed write nothing more is written: the command
// runs on, and its status is decided at the end.
void WriteStandardOutput(std::string_view bytes);
// Whether a write has failed: a long output may stop early, as nothing more goes out.
bool StandardOutputFailed();

// Flushes standard output and checks it. A fault (ENOSPC, EIO, a closed descriptor) is said
// on standard error, in Japanese and English, and gives status 1 in place of 0; a reader that
// went away (EPIPE, when SIGPIPE is ignored: else the signal has ended the process already)
// gives 1 without a word, as a pipe into `head` ends. Returns the status to end with.
int FinishStandardOutput(int status);
