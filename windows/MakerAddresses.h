#pragma once

#include <QString>

// Where the maker is found on the web and by mail.
class MakerAddresses
{
public:
    // The root of the maker's web site.
    static QString Site();
    // The maker's e-mail address, without "mailto:".
    static QString Email();
    // The maker's personal web space, which holds the donation page and the
    // version file.
    static QString WebSpace();
    static QString DonationPage();
    // The version file and the disk image of the newest build, side by side.
    static QString VersionFile();
    static QString DiskImage();
    static QString NewsPage();
    // The maker's line under the version in the about window.
    static QString Copyright();
};
