#pragma once

#include <cstring>
#include <QByteArrayView>
#include <QtGlobal>

// Whether the bytes are all ASCII, which most text is: such text reads the
// same in UTF-8 and Latin-1 and needs no decoding. Eight bytes at a time.
inline bool IsAscii(QByteArrayView bytes)
{
    const char *p = bytes.data();
    const qsizetype n = bytes.size();
    quint64 seen = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        seen |= word;
    }
    for (; i < n; ++i)
        seen |= static_cast<unsigned char>(p[i]);
    return (seen & 0x8080808080808080ULL) == 0;
}
