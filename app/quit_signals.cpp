#include "app/quit_signals.h"

#include <QSocketNotifier>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace lc {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's write end, for the handler: only async-signal-safe calls reach it.
volatile std::sig_atomic_t signalPipe = -1;

extern "C" void OnSignal(int signal) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    if (signalPipe >= 0) {
        // A full pipe already holds a signal that the window thread has yet to read.
        [[maybe_unused]] const ssize_t written = write(signalPipe, &number, 1);
    }
    errno = savedErrno;
}

}  // namespace

struct QuitSignals::Impl {
    int fds[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
    struct sigaction before[std::size(kSignals)] = {};
};

QuitSignals::QuitSignals(std::function<void(int signal)> onSignal) : impl_(std::make_unique<Impl>()) {
    if (signalPipe >= 0) throw std::logic_error("the quit signals are caught already");
    if (pipe2(impl_->fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for the quit signals");
    signalPipe = impl_->fds[1];
    impl_->notifier = std::make_unique<QSocketNotifier>(impl_->fds[0], QSocketNotifier::Read);
    QObject::connect(impl_->notifier.get(), &QSocketNotifier::activated, [fd = impl_->fds[0], onSignal] {
        unsigned char number = 0;
        while (read(fd, &number, 1) == 1) onSignal(number);
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &impl_->before[i]);
}

QuitSignals::~QuitSignals() {
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &impl_->before[i], nullptr);
    signalPipe = -1;
    impl_->notifier.reset();
    close(impl_->fds[0]);
    close(impl_->fds[1]);
}

}  // namespace lc
