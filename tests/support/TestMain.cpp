#include "TemporaryFolders.h"

#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char **argv)
{
    // Test discovery runs this binary outside CTest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // No test may ever touch the user's real preferences.
    UseTemporaryFolders();

    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
