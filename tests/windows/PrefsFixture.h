#pragma once

#include "AppBase.h"
#include "Runtime.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QTemporaryDir>

class WindowMain;

// A started application object whose preferences live in a temporary folder,
// for driving the windows in-process.
class PrefsFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    plistDict *prefs() { return AppBase::Get()->prefs->root.get(); }
    // The main window holding the picture, taken as a dropped file would be.
    WindowMain *mainWithCover(const QImage &cover);
    static void choose(WindowMain *w, const QString &format);

    QTemporaryDir dir;
};
