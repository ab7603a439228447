#include "Application.h"

int Application::MajorVersion()
{
    return BRISKO_MAJOR;
}

int Application::MinorVersion()
{
    return BRISKO_MINOR;
}

int Application::BugVersion()
{
    return BRISKO_BUG;
}

int Application::NonReleaseVersion()
{
    return BRISKO_BUILD;
}
