/*
 * Finds the registered application object and its preferences' top dictionary.
 */
#include "AppBase.h"

#include "Runtime.h"

AppBase *AppBase::Get()
{
    return dynamic_cast<AppBase *>(Runtime::AppObject());
}

plistDict *AppBase::Prefs()
{
    return Get()->prefs->root.get();
}
