#pragma once

#include "AppBase.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <QTemporaryDir>

// The whole program started in-process on the X server, on preferences of
// its own in a temporary folder, with every address it opens captured.
class XProgram : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QTemporaryDir config;
    QStringList opened;
};
