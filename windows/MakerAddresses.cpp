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
