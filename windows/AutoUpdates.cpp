/*
 * Reads and writes the AutoUpdates preference, taken as true when absent.
 */
#include "AutoUpdates.h"

#include "AppBase.h"

namespace {
const QString key = QStringLiteral("AutoUpdates");
}

bool AutoUpdates::On()
{
    return AppBase::Prefs()->GetBoolean(key, true);
}

void AutoUpdates::Set(bool on)
{
    AppBase::Prefs()->SetBoolean(key, on);
}
