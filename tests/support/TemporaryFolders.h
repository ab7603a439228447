#pragma once

// Points the preferences folder, and the runtime folder where the session
// names none, at temporary folders of this test program: no test touches the
// user's own, and Qt leaves no runtime folder of its own making behind. They
// are removed even when the program ends through std::exit, as a death
// test's child does.
void UseTemporaryFolders();
