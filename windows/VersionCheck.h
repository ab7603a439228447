#pragma once

#include <QString>

// Whether the maker has published a newer build: the version file on the
// maker's web space ends in the newest build number.
class VersionCheck
{
public:
    // Seconds without progress after which a fetch gives up.
    static constexpr int TimeoutSeconds = 4;

    static QString VersionAddress();
    // Points every later fetch at another address (a test's own server);
    // the empty text brings back the maker's.
    static void SetVersionAddress(const QString &address);

    // The version file's text without its trailing line ends, empty when
    // nothing arrived. Other handlers run while it waits: the caller must
    // look again at what it acts on.
    static QString Fetch();
    // The reply without the line ends (CR or LF) at its end.
    static QString WithoutLineEnds(QString reply);
    // Whether the number in the reply's last six bytes is above the build.
    static bool NamesNewerBuild(const QString &reply, int build);
};
