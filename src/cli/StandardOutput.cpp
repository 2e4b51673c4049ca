#include "cli/StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "cli/Bilingual.h"
#include "data/SaveFile.h"

namespace {

int writeError = 0;  // the errno of the first failed write, or 0

void NoteFailure() {
    if (writeError == 0) writeError = errno != 0 ? errno : EIO;
}

}  // namespace

void WriteStandardOutput(std::string_view bytes) {
    if (writeError != 0 || bytes.empty()) return;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) NoteFailure();
}

bool StandardOutputFailed() {
    return writeError != 0;
}

int FinishStandardOutput(int status) {
    errno = 0;
    // A command that wrote around WriteStandardOutput (printf) is caught by the stream's flag.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) NoteFailure();
    if (writeError == 0) return status;
    if (writeError != EPIPE) {
        const SaveErrorText why = SaveErrorTexts(WriteCauseFromErrno(writeError), writeError);
        SayBilingual({"標準出力に書きこめません。" + why.japanese,
                      "cannot write standard output: " + why.english});
    }
    return status == 0 ? 1 : status;
}
