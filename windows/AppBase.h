#pragma once

#include "Application.h"
#include "plist.h"

#include <memory>
#include <QString>

// The application object as the windows see it. The application's own class
// derives from it, so windows/ reaches prefs and currentversion without
// knowing application/.
class AppBase : public Application
{
public:
    // The registered application object.
    static AppBase *Get();
    // The top dictionary of the registered application's preferences.
    static plistDict *Prefs();

    // The preferences for the whole run; none until the application opened.
    std::unique_ptr<plist> prefs;
    QString currentversion;
};
