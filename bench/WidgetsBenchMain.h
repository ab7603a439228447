#pragma once

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>

// Runs the benchmarks of a program that builds windows: offscreen unless a platform is set, and
// with preferences in a temporary folder, never the user's own.
inline int RunWidgetsBenchmarks(int &argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
