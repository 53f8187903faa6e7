// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SignalQuitter.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace tallyclock {

namespace {

// Carries a termination signal from the handler to the event loop through a socket pair. The
// handler writes to end 1, and the notifier watches end 0 and calls readSignal. The pair is global
// because a handler receives no object, so only one SignalQuitter can be active at a time.
int signalPipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onTerminationSignal(int signal) {
    // The write may change errno, which the interrupted code may still be about to read.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    // Async-signal-safe; a full pipe already holds a pending request.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

SignalQuitter::SignalQuitter(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    if (signalPipe[0] >= 0)
        return;  // one per process
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        return;
    }
    // The pair and notifier are set up before the handlers, so the first signal already has
    // somewhere to go.
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalQuitter::readSignal);
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

SignalQuitter::~SignalQuitter() {
    // An inactive object must not close the pair of the active one.
    if (notifier_ == nullptr)
        return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    // The default actions return before the ends are closed, so no handler writes to a closed
    // descriptor.
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void SignalQuitter::readSignal() {
    char buffer[16];
    // Empties the socket, so several signals waiting together lead to one callback. The ends are
    // non-blocking, so the last read fails instead of waiting.
    while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
    }
    if (onSignal_)
        onSignal_();
}

}  // namespace tallyclock
