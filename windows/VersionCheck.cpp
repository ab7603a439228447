#include "VersionCheck.h"

#include "HTTPSocket.h"
#include "MakerAddresses.h"
#include "NumberText.h"

namespace {
QString &versionAddress()
{
    static QString address;
    return address;
}
} // namespace

QString VersionCheck::VersionAddress()
{
    return versionAddress().isEmpty() ? MakerAddresses::VersionFile() : versionAddress();
}

void VersionCheck::SetVersionAddress(const QString &address)
{
    versionAddress() = address;
}

QString VersionCheck::Fetch()
{
    HTTPSocket socket;
    socket.SetYield(true);
    return WithoutLineEnds(socket.Get(VersionAddress(), TimeoutSeconds));
}

QString VersionCheck::WithoutLineEnds(QString reply)
{
    // Most editors end a file with a line end: shown, it would make the one-line label two lines,
    // and counted, it would push the first digit out of the build number.
    qsizetype end = reply.size();
    while (end > 0 && (reply[end - 1] == QLatin1Char('\n') || reply[end - 1] == QLatin1Char('\r')))
        --end;
    reply.truncate(end);
    return reply;
}

bool VersionCheck::NamesNewerBuild(const QString &reply, int build)
{
    return double(build) < Val(RightB(reply, 6));
}
