#pragma once

// The files the store's benchmarks load and save, in the layout the store
// writes: "strings" (string keys in the top dictionary; 100,000 of them make
// about 12 MB), "records" (an array of dicts of six typed values each;
// 100,000 of them make about 35 MB) and "unicode" (the shape of "strings" in
// other scripts than Latin, two to four bytes a character; 50,000 entries
// make about 12 MB).

#include <QByteArray>

inline const char *const PlistHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                       "<plist version=\"1.0\">\n<dict>\n";

inline QByteArray stringsFile(int count = 100000)
{
    QByteArray text = PlistHeader;
    text.reserve(13 << 20);
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i).rightJustified(6, '0');
        text.append("\t<key>key").append(n).append("</key>\n\t<string>The value of entry ").append(n);
        text.append(", long enough to look like a real setting &lt;")
            .append(n)
            .append("&gt; here</string>\n");
    }
    return text.append("</dict>\n</plist>\n");
}

inline QByteArray recordsFile(int count = 100000)
{
    QByteArray text = PlistHeader;
    text.reserve(40 << 20);
    text.append("\t<key>records</key>\n\t<array>\n");
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        text.append("\t\t<dict>\n\t\t\t<key>title</key>\n\t\t\t<string>Cover art for the album number ")
            .append(n)
            .append(" of the shelf</string>\n\t\t\t<key>count</key>\n\t\t\t<integer>")
            .append(n)
            .append("</integer>\n\t\t\t<key>width</key>\n\t\t\t<real>")
            .append(n)
            .append(".25</real>\n\t\t\t<key>printed</key>\n\t\t\t<true/>\n"
                    "\t\t\t<key>added</key>\n\t\t\t<date>2024-05-06T07:08:09Z</date>\n"
                    "\t\t\t<key>thumbnail</key>\n\t\t\t<data>\n"
                    "\t\t\tiVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwAD\n"
                    "\t\t\t</data>\n\t\t</dict>\n");
    }
    return text.append("\t</array>\n</dict>\n</plist>\n");
}

inline QByteArray unicodeFile(int count = 50000)
{
    QByteArray text = PlistHeader;
    text.reserve(13 << 20);
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i).rightJustified(6, '0');
        text.append("\t<key>\xe3\x82\xbf\xe3\x82\xa4\xe3\x83\x88\xe3\x83\xab")
            .append(n)
            .append("</key>\n\t<string>");
        text.append("\xd0\x9e\xd0\xb1\xd0\xbb\xd0\xbe\xd0\xb6\xd0\xba\xd0\xb0 "
                    "\xe3\x82\xa2\xe3\x83\xab\xe3\x83\x90\xe3\x83\xa0 ")
            .append(n)
            .append(" &lt;\xc3\xa9t\xc3\xa9&gt; \xf0\x9f\x92\xbf "
                    "\xce\xb5\xce\xbe\xcf\x8e\xcf\x86\xcf\x85\xce\xbb\xce\xbb\xce\xbf "
                    "\xe5\xb0\x81\xe9\x9d\xa2\xe3\x81\xae\xe7\x94\xbb\xe5\x83\x8f</string>\n");
    }
    return text.append("</dict>\n</plist>\n");
}
