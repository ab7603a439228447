#pragma once

#include <functional>
#include <memory>

// The signals that end a session or a terminal's program, SIGTERM (a shutdown, `kill`), SIGHUP
// (a logout, a closed terminal) and SIGINT (Ctrl+C), turned into a call from the event loop, so
// that the program quits its own way, saving first, instead of ending on the spot.
//
// The handler only writes a byte to a pipe of its own (close-on-exec: no program started
// meanwhile inherits it); the pipe's reader, in the event loop, calls `quit`. A signal that comes
// before the event loop runs waits in the pipe until the loop, or a nested loop such as a modal
// dialog's or a handler's wait for a reply, first runs. Interrupted system calls are resumed
// (SA_RESTART), so that no file being written fails half-way because of a signal.
//
// Once a quit is under way (a first such signal, or QuitUnderWay), SIGTERM and SIGHUP do nothing
// more, and a SIGINT ends the program at once, killed by that signal, as a second Ctrl+C is
// expected to.
//
// A signal the program was started with ignored (as nohup leaves SIGHUP) stays ignored. Before
// the handlers are installed, while the program is still being loaded, these signals end it at
// once, as ever: there is nothing to save yet.
class QuitSignals
{
public:
    // Installs the handlers: from now on these signals wait in the pipe. Needs no toolkit, so
    // that a signal that comes while the toolkit starts waits as well. One at a time.
    QuitSignals();
    // Restores the signals' earlier actions.
    ~QuitSignals();
    QuitSignals(const QuitSignals &) = delete;
    QuitSignals &operator=(const QuitSignals &) = delete;

    // From now on the event loop reads the pipe and calls `quit` for the signals that came,
    // those that came before included. Needs the toolkit's application object, which takes the
    // reader with it when it goes first.
    void Listen(std::function<void()> quit);

    // Said when the program begins to quit, whatever the reason: from then on a SIGINT ends it
    // at once.
    static void QuitUnderWay();

private:
    struct Installed;
    std::unique_ptr<Installed> installed_;
};
