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
};
