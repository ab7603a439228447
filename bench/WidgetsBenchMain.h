#pragma once

#include "VersionCheck.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTcpServer>
#include <QTemporaryDir>

// Runs the benchmarks of a program that builds windows: offscreen unless a platform is set, with
// preferences in a temporary folder, never the user's own, and the start-up's update check
// refused at once on the loopback, never sent out.
inline int RunWidgetsBenchmarks(int &argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 refused = probe.serverPort();
    probe.close();
    VersionCheck::SetVersionAddress(QStringLiteral("http://127.0.0.1:%1/briskoversion.txt").arg(refused));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
