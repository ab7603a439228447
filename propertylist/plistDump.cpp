// The debugging dump: the writer's layout with search marks, on the
// clipboard.

#include "plist.h"

#include "Clipboard.h"

// Builds the dump in three appends that must keep this order: the header lines, each ended by a
// carriage return, replace the clipboard text; root->Dump(1) appends the tree; then the closing
// tags follow.
void plist::Dump()
{
    QString text;
    for (const QString &line : std::as_const(headers))
        text += line + u'\r';
    Clipboard clipboard;
    clipboard.SetText(text);
    root->Dump(1);
    clipboard.SetText(clipboard.Text() + QStringLiteral("</dict>\r</plist>\r"));
    clipboard.Close();
}

QString plistDict::DumpText(int level) const
{
    QString text;
    WriteLines(level, true, [&text](QByteArrayView line) {
        text.append(QString::fromUtf8(line));
        text.append(u'\r');
    });
    return text;
}

void plistDict::Dump(int level)
{
    Clipboard clipboard;
    clipboard.SetText(clipboard.Text() + DumpText(level));
    clipboard.Close();
}
