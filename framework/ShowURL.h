#pragma once

#include <functional>
#include <QString>

// Hands the address to the system, which opens it in the default browser, or
// in the mail program for a "mailto:" address. The address goes on as given.
void ShowURL(const QString &address);

// While set, ShowURL hands every address to the handler instead, so that tests
// open nothing. An empty handler restores the system's.
void SetShowURLHandler(std::function<void(const QString &)> handler);
