#include "plistPrologue.h"

#include <algorithm>

namespace {

bool startsWith(QStringView text, QStringView prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

bool isBlank(QChar c)
{
    // A byte-order mark is kept at the start of the first line.
    return c.isSpace() || c == QChar(0xfeff);
}

} // namespace

plistPrologue::Result plistPrologue::Scan(QStringView line)
{
    blank_ = blank_ && std::all_of(line.begin(), line.end(), isBlank);
    if (dictTag_) {
        start_ = -1;
        return tagEnd(line, 0);
    }
    qsizetype at = 0;
    while (true) {
        if (!markupEnd_.isEmpty()) {
            const qsizetype end = line.indexOf(markupEnd_, at);
            if (end < 0)
                return Result::NotYet;
            at = end + markupEnd_.size();
            markupEnd_ = QStringView();
        }
        at = line.indexOf(u'<', at);
        if (at < 0)
            return Result::NotYet;
        const QStringView rest = line.mid(at);
        const qsizetype opening = passedOver(rest);
        if (opening == 0)
            return element(line, at);
        at += opening;
    }
}

// The length of the opening of markup that is passed over, with the end to
// look for; 0 for an element.
qsizetype plistPrologue::passedOver(QStringView rest)
{
    const struct
    {
        QStringView opening;
        QStringView end;
    } markup[] = {{u"<!--", u"-->"}, {u"<?", u"?>"}, {u"<!", u">"}, {u"<plist", u">"}};
    for (const auto &m : markup) {
        if (startsWith(rest, m.opening)) {
            markupEnd_ = m.end;
            plistElement_ = plistElement_ || m.opening == u"<plist";
            return m.opening.size();
        }
    }
    return 0;
}

// The dictionary's opening tag may hold blanks and attributes, and run on to
// a later line, as XML allows.
plistPrologue::Result plistPrologue::element(QStringView line, qsizetype at)
{
    const QStringView rest = line.mid(at);
    if (!startsWith(rest, u"<dict") ||
        (rest.size() > 5 && rest[5] != u'>' && rest[5] != u'/' && !rest[5].isSpace()))
        return Result::NoDict;
    dictTag_ = true;
    start_ = at;
    return tagEnd(line, at + 5);
}

plistPrologue::Result plistPrologue::tagEnd(QStringView line, qsizetype from)
{
    const qsizetype close = line.indexOf(u'>', from);
    if (close < 0)
        return Result::NotYet;
    dictTag_ = false;
    end_ = close + 1;
    const bool empty = close > 0 && line[close - 1] == u'/';
    return empty ? Result::EmptyDict : Result::Dict;
}
