#pragma once

// Whether the update check runs at start-up, kept in the preferences; on
// unless the user turned it off. A first read stores the default.
class AutoUpdates
{
public:
    static bool On();
    static void Set(bool on);
};
