#pragma once

#include "AppBase.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <QTemporaryDir>

// The whole program started in-process on the X server, on preferences of
// its own in a temporary folder, with every address it opens captured.
class XProgram : public ::testing::Test
{
public:
    // Preferences in the folder. Unless asked to check for updates at
    // start, the program then never reaches outside the machine.
    static void WritePreferences(const QString &folder, bool checkForUpdates = false);

protected:
    void SetUp() override;
    void TearDown() override;

    QTemporaryDir config;
    QStringList opened;
};
