#pragma once

#include "LoopbackHttpServer.h"
#include "VersionCheck.h"

#include <gtest/gtest.h>

// Included by every test program that opens the main or the update window:
// their update checks never leave the machine. By default they meet a
// loopback port where nothing listens; a test that wants a reply points
// them at its own server with UseVersionFile and calls UseNoVersionFile
// when it is done.
namespace LocalVersionFile {

inline void UseVersionFile(const LoopbackHttpServer &server)
{
    VersionCheck::SetVersionAddress(server.Url(QStringLiteral("/briskoversion.txt")));
}

inline void UseNoVersionFile()
{
    VersionCheck::SetVersionAddress(
        QStringLiteral("http://127.0.0.1:%1/briskoversion.txt").arg(LoopbackHttpServer::RefusedPort()));
}

class Environment : public testing::Environment
{
    void SetUp() override { UseNoVersionFile(); }
};

inline testing::Environment *const registered = testing::AddGlobalTestEnvironment(new Environment);

} // namespace LocalVersionFile
