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
    return socket.Get(VersionAddress(), TimeoutSeconds);
}

bool VersionCheck::NamesNewerBuild(const QString &reply, int build)
{
    return double(build) < Val(RightB(reply, 6));
}
