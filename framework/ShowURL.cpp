#include "ShowURL.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

std::function<void(const QString &)> &handler()
{
    static std::function<void(const QString &)> current;
    return current;
}

} // namespace

void ShowURL(const QString &address)
{
    if (handler())
        handler()(address);
    else
        // Titles with blanks are tolerated: the system gets them escaped.
        QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void SetShowURLHandler(std::function<void(const QString &)> handler)
{
    ::handler() = std::move(handler);
}
