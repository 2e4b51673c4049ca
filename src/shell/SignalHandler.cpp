/*
 * Carries signals to the event loop through a pipe: OnSignal writes one byte, the notifier wakes
 * the loop, and ReadPipe emits received for each byte read. The pipe and the saved actions are
 * file-wide because a signal handler is given no object to work on.
 */
#include "shell/SignalHandler.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {

int pipeFds[2] = {-1, -1};
struct sigaction previous[NSIG];

extern "C" void OnSignal(int signalNumber) {
    // write may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a wake-up; the byte may be dropped.
    [[maybe_unused]] ssize_t n = ::write(pipeFds[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

SignalHandler::SignalHandler(std::initializer_list<int> signalNumbers, QObject* parent)
    : QObject(parent) {
    if (pipeFds[0] >= 0) return;  // another instance holds the signals
    // Non-blocking at both ends: the handler cannot hang on a full pipe, and ReadPipe's loop ends
    // when the pipe is empty.
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeFds[0] = pipeFds[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalHandler::ReadPipe);
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : signalNumbers) {
        // Numbers past the eighth or outside 1 to NSIG - 1 are skipped, which keeps both arrays in
        // bounds.
        if (count_ == int(std::size(signalNumbers_)) || s <= 0 || s >= NSIG) continue;
        if (::sigaction(s, &action, &previous[s]) == 0) signalNumbers_[count_++] = s;
    }
    installed_ = true;
}

SignalHandler::~SignalHandler() {
    if (!installed_) return;
    // The old actions come back before the pipe closes, while OnSignal's descriptor is still
    // valid.
    for (int i = 0; i < count_; ++i)
        ::sigaction(signalNumbers_[i], &previous[signalNumbers_[i]], nullptr);
    delete notifier_;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

void SignalHandler::ReadPipe() {
    unsigned char bytes[16];
    ssize_t n;
    while ((n = ::read(pipeFds[0], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i) emit received(bytes[i]);
}
