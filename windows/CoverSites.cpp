#include "CoverSites.h"

QString CoverSites::HostName(int site)
{
    switch (site) {
    case 0:
        return QStringLiteral("www.coverarchive.example");
    case 1:
        return QStringLiteral("www.discsleeves.example");
    case 2:
        return QStringLiteral("www.caseartwork.example");
    default:
        return {};
    }
}

QString CoverSites::BaseAddress(int site)
{
    QString host = HostName(site);
    // An unknown site keeps the empty host rather than a bare scheme.
    return host.isEmpty() ? QString() : QStringLiteral("http://") + host;
}

QString CoverSites::SearchAddress(int site, const QString &title)
{
    switch (site) {
    case 0:
        return BaseAddress(0) + QStringLiteral("/search/all/all/") + title + QStringLiteral("/1");
    case 1:
        return BaseAddress(1) + QStringLiteral("/search/all/") + title;
    case 2:
        return BaseAddress(2) + QStringLiteral("/search.php?search=") + title +
               QStringLiteral("&cat=&x=0&y=0");
    default:
        return {};
    }
}
