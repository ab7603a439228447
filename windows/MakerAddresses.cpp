/*
 * Returns the maker's fixed addresses as constant text; the donation page, version file and disk
 * image are paths under the web space and the news page a path under the site, so changing a root
 * moves everything beneath it.
 */
#include "MakerAddresses.h"

QString MakerAddresses::Site()
{
    return QStringLiteral("http://www.morvet.example");
}

QString MakerAddresses::Email()
{
    return QStringLiteral("brisko@morvet.example");
}

QString MakerAddresses::WebSpace()
{
    return QStringLiteral("http://homepage.morvet.example/brisko");
}

QString MakerAddresses::DonationPage()
{
    return WebSpace() + QStringLiteral("/donate.html");
}

QString MakerAddresses::VersionFile()
{
    return WebSpace() + QStringLiteral("/briskoversion.txt");
}

QString MakerAddresses::DiskImage()
{
    return WebSpace() + QStringLiteral("/brisko.dmg");
}

QString MakerAddresses::NewsPage()
{
    return Site() + QStringLiteral("/news/news.html");
}

QString MakerAddresses::Copyright()
{
    return QStringLiteral("© 2026 Morvet, all rights reserved");
}
