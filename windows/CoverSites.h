#pragma once

#include <QString>

// The three cover-art sites that Find searches, by their index in the
// preferences ("PrefsSite"): 0 is the default.
class CoverSites
{
public:
    static constexpr int Count = 3;

    // The host name; empty for an index outside 0 to Count - 1.
    static QString HostName(int site);
    // The unencrypted web scheme and the host, without a trailing slash.
    static QString BaseAddress(int site);
    // The search address for the title, which goes in exactly as typed;
    // empty for an unknown site.
    static QString SearchAddress(int site, const QString &title);
};
