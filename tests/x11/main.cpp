#include "TemporaryFolders.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <QApplication>

// These tests look at the windows on a real X server under a window manager
// (run-with-window-manager.sh); they refuse to run anywhere else.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "needs an X server: run under xvfb-run and run-with-window-manager.sh\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");

    // No test may ever touch the user's real preferences.
    UseTemporaryFolders();

    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
