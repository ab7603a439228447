#include "Application.h"

#include <QCoreApplication>
#include <QFileInfo>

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

QString Application::BundleName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}
