#include "QuitSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <unistd.h>
#include <vector>

namespace {

constexpr int quitSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Read by the handler, which may run on any thread, at any moment.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
std::atomic<int> writeEnd{-1};
std::atomic<bool> underWay{false};

// Async-signal-safe: system calls and lock-free atomics only.
extern "C" void onQuitSignal(int number)
{
    const int savedErrno = errno;
    if (underWay.exchange(true) && number == SIGINT) {
        // The default action, delivered as soon as this handler returns (SIGINT is blocked while
        // it runs, and raise aims at this very thread).
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(SIGINT, &fallback, nullptr);
        raise(SIGINT);
        errno = savedErrno;
        return;
    }
    const int fd = writeEnd.load();
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe already holds a byte that wakes the reader: this one is not needed.
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

struct QuitSignals::Installed
{
    int pipe[2] = {-1, -1};
    // Owned by the toolkit's application object, which may go first.
    QPointer<QSocketNotifier> notifier;
    // Each signal handled here with the action it had before.
    std::vector<std::pair<int, struct sigaction>> earlier;
};

QuitSignals::QuitSignals() : installed_(std::make_unique<Installed>())
{
    Installed &in = *installed_;
    // Non-blocking at both ends: the handler never waits, and the reader stops when it is empty.
    if (::pipe2(in.pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Nothing is installed: these signals keep ending the program at once.
        in.pipe[0] = in.pipe[1] = -1;
        return;
    }
    underWay = false;
    writeEnd = in.pipe[1];

    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : quitSignals) {
        struct sigaction before = {};
        if (sigaction(number, nullptr, &before) != 0)
            continue;
        if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler == SIG_IGN)
            continue;
        if (sigaction(number, &action, nullptr) == 0)
            in.earlier.emplace_back(number, before);
    }
}

QuitSignals::~QuitSignals()
{
    Installed &in = *installed_;
    for (const auto &[number, before] : in.earlier)
        sigaction(number, &before, nullptr);
    writeEnd = -1;
    delete in.notifier.data();
    for (int fd : in.pipe) {
        if (fd >= 0)
            ::close(fd);
    }
}

void QuitSignals::Listen(std::function<void()> quit)
{
    Installed &in = *installed_;
    if (in.pipe[0] < 0 || in.notifier || !QCoreApplication::instance())
        return;
    in.notifier = new QSocketNotifier(in.pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    const int readEnd = in.pipe[0];
    QObject::connect(in.notifier.data(), &QSocketNotifier::activated, in.notifier.data(),
                     [readEnd, quit = std::move(quit)] {
                         unsigned char bytes[64];
                         while (::read(readEnd, bytes, sizeof bytes) > 0) {
                         }
                         quit();
                     });
}

void QuitSignals::QuitUnderWay()
{
    underWay = true;
}
