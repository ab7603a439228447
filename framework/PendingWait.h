#pragma once

// A handler's wait in a nested event loop for something outside the program,
// such as a server's reply. The program quitting ends every such wait, so that
// the handler resumes at once and finds the program quitting.
class PendingWait
{
public:
    PendingWait(const PendingWait &) = delete;
    PendingWait &operator=(const PendingWait &) = delete;

    // Ends this wait at once: the waiting code returns as soon as it runs
    // again. Creates and destroys no wait.
    virtual void Abandon() = 0;
    // Ends every wait that exists.
    static void AbandonAll();
    // Whether an ended wait left behind work that nothing can stop and that the toolkit waits
    // for when it shuts down, such as a name lookup.
    static bool LeftWorkBehind();

protected:
    PendingWait();
    ~PendingWait();
    // Said by a wait that ends while what it waited for goes on regardless.
    static void NoteWorkLeftBehind();
};
