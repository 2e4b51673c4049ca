// The headless commands as processes whose standard output fails: a full device, a closed
// descriptor, a reader that went away.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "CoreTestSupport.h"
#include "ShellRun.h"

namespace {

// Every command that writes standard output, with words that make it write something.
const char* const kCommands[] = {
    "--help",
    "-h",
    "--version",
    "--races '" KEBARIO_SAMPLES_DIR "/KYB261219.txt'",
    "--races --tidy --bom '" KEBARIO_SAMPLES_DIR "/KYB261219.txt'",
    "--table 05 11R '" KEBARIO_SAMPLES_DIR "/KYB261219.txt'",
    "--table --all '" KEBARIO_SAMPLES_DIR "/KYB261219.txt'",
    "--table --all --tidy --columns 0,1,5 '" KEBARIO_SAMPLES_DIR "/KYB261219.txt'",
    "--odds 05 11R '" KEBARIO_SAMPLES_DIR "/KYB261219.txt'",
    "--odds 05 11R --tidy '" KEBARIO_SAMPLES_DIR "/KYB261219.txt'",
    "--marks --all '" KEBARIO_SAMPLES_DIR "/KYB261219.txt'",
    "--race-memos --all '" KEBARIO_SAMPLES_DIR "/KYB261219.txt'",
    "--odds --all '" KEBARIO_SAMPLES_DIR "/KYB261219.txt'",
    "--races '" KEBARIO_SAMPLES_DIR "'",
    "--odds --all --tidy '" KEBARIO_SAMPLES_DIR "'",
    "--figures",
    "--items",
    "--watch-list",
    "--horse-notes --tidy",
    "--days '" KEBARIO_SAMPLES_DIR "'",
    "--history アア '" KEBARIO_SAMPLES_DIR "'",
};

class StandardOutputTest : public ::testing::Test {
  protected:
    std::string Environment() const {
        // The cache too: --history keeps the user's index there.
        return "XDG_CONFIG_HOME='" + dir_.Path("config") + "' XDG_DATA_HOME='" + dir_.Path("data") +
               "' XDG_CACHE_HOME='" + dir_.Path("cache") + "' QT_QPA_PLATFORM=offscreen ";
    }

    // The command with its standard output sent where `redirect` says.
    Result Run(const std::string& args, const std::string& redirect) {
        return RunShell(Environment() + KEBARIO_EXE " " + args + " " + redirect,
                        dir_.Path("stderr.txt"));
    }

    struct Ended {
        bool bySignal = false;
        int code = 0;  // the signal, or the exit status
        std::string err;
    };

    // The command writing into a pipe whose reading end is closed before it starts, with
    // SIGPIPE at its default or ignored as the parent left it.
    Ended IntoClosedPipe(const std::string& args, bool ignorePipeSignal) {
        int fds[2];
        if (::pipe(fds) != 0) return {false, -1, "pipe"};
        ::close(fds[0]);
        const std::string errPath = dir_.Path("pipe-stderr.txt");
        const std::string command = "exec env " + Environment() + KEBARIO_EXE " " + args;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], 1);
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, 2);
            std::signal(SIGPIPE, ignorePipeSignal ? SIG_IGN : SIG_DFL);
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        Ended ended;
        ended.bySignal = WIFSIGNALED(status);
        ended.code = ended.bySignal ? WTERMSIG(status) : WEXITSTATUS(status);
        std::ifstream in(errPath);
        std::stringstream ss;
        ss << in.rdbuf();
        ended.err = ss.str();
        return ended;
    }

    TempDir dir_;
};

TEST_F(StandardOutputTest, EveryCommandWritesItsOutputWhenItCan) {
    for (const char* args : kCommands) {
        const Result r = Run(args, "");
        EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
        EXPECT_FALSE(r.out.empty()) << args;
    }
}

TEST_F(StandardOutputTest, AFullDeviceFailsEveryCommandWithAMessage) {
    const std::string message =
        "kebario: 標準出力に書きこめません。ﾃﾞｨｽｸがいっぱいです。\n"
        "         cannot write standard output: the disk is full\n";
    for (const char* args : kCommands) {
        const Result r = Run(args, ">/dev/full");
        EXPECT_EQ(r.status, 1) << args;
        // Said once, after the command's own messages.
        EXPECT_TRUE(r.err.ends_with(message)) << args << "\n" << r.err;
        EXPECT_EQ(r.err.find(message), r.err.size() - message.size()) << args;
    }
}

TEST_F(StandardOutputTest, AClosedDescriptorFails) {
    const Result r = Run("--version", ">&-");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("標準出力に書きこめません。"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("cannot write standard output: "), std::string::npos) << r.err;
}

TEST_F(StandardOutputTest, AReaderThatWentAwayEndsQuietly) {
    // As a pipe into `head` ends: SIGPIPE ends the process without a word; where the parent
    // ignores the signal, the write's EPIPE ends it with status 1, as quietly.
    for (const char* args :
         {"--help", "--version", "--table --all '" KEBARIO_SAMPLES_DIR "/KYB261219.txt'",
          "--races --tidy '" KEBARIO_SAMPLES_DIR "/KYB261219.txt'"}) {
        const Ended killed = IntoClosedPipe(args, false);
        EXPECT_TRUE(killed.bySignal) << args;
        EXPECT_EQ(killed.code, SIGPIPE) << args;
        EXPECT_EQ(killed.err, "") << args;
        const Ended ignored = IntoClosedPipe(args, true);
        EXPECT_FALSE(ignored.bySignal) << args;
        EXPECT_EQ(ignored.code, 1) << args;
        EXPECT_EQ(ignored.err, "") << args;
    }
}

}  // namespace
