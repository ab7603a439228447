/*
 * Reads and writes the custom width and height as text in the preferences, each with a default
 * when absent. The caption combines the two through Formats.
 */
#include "CustomSize.h"

#include "AppBase.h"
#include "Formats.h"

namespace {
const QString widthKey = QStringLiteral("CustomWidthString");
const QString heightKey = QStringLiteral("CustomHeightString");
} // namespace

QString CustomSize::Width()
{
    // The defaults are text, like the stored values: 200 for the width.
    return AppBase::Prefs()->GetString(widthKey, QStringLiteral("200"));
}

QString CustomSize::Height()
{
    // 100 for the height when no value is stored.
    return AppBase::Prefs()->GetString(heightKey, QStringLiteral("100"));
}

void CustomSize::SetWidth(const QString &millimetres)
{
    AppBase::Prefs()->SetString(widthKey, millimetres);
}

void CustomSize::SetHeight(const QString &millimetres)
{
    AppBase::Prefs()->SetString(heightKey, millimetres);
}

QString CustomSize::Caption()
{
    QString width = Width();
    QString height = Height();
    return Formats::CustomCaption(width, height);
}
