/*
 * Keeps a list of every live wait, since each adds itself when built and removes itself when
 * destroyed, so AbandonAll reaches just those still existing.
 */
#include "PendingWait.h"

#include <algorithm>
#include <vector>

namespace {
// Every wait that exists, outermost first.
std::vector<PendingWait *> waits;
bool workLeftBehind = false;
} // namespace

PendingWait::PendingWait()
{
    waits.push_back(this);
}

PendingWait::~PendingWait()
{
    waits.erase(std::remove(waits.begin(), waits.end(), this), waits.end());
}

void PendingWait::AbandonAll()
{
    // Abandon creates and destroys no wait, so this list stays unchanged while it is walked.
    for (PendingWait *wait : waits)
        wait->Abandon();
}

bool PendingWait::LeftWorkBehind()
{
    return workLeftBehind;
}

void PendingWait::NoteWorkLeftBehind()
{
    workLeftBehind = true;
}
