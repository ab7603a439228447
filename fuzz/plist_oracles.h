#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The checks that the store is held to for any bytes read as its file: the
// fuzz program runs them on every input, and the test suite replays the seeds
// and the kept findings through them in every build. Nothing here depends on
// libFuzzer.
namespace plistOracles {

// Loads input as a property-list file in folder, saves it, loads and saves
// what was saved, then walks the result with the search, the dump and the
// tree operations. Answers one line for each check that failed, its name
// first; none when all hold. Leaves folder empty.
QStringList Run(QByteArrayView input, const QString &folder);

// Whether text reads to its end as XML without an error, namespaces aside.
bool WellFormed(QByteArrayView text);

} // namespace plistOracles
