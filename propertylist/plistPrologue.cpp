#include "plistPrologue.h"

#include <algorithm>

namespace {

bool isBlank(QChar c)
{
    // A byte-order mark is kept at the start of the first line.
    return c.isSpace() || c == QChar(0xfeff);
}

// Whether text begins with the opening of an element of that name, letter
// case ignored: the name must end there.
bool opens(QStringView text, QStringView opening)
{
    if (!text.startsWith(opening, Qt::CaseInsensitive))
        return false;
    if (text.size() == opening.size())
        return true;
    const QChar next = text[opening.size()];
    return next == u'>' || next == u'/' || next.isSpace();
}

} // namespace

plistPrologue::Result plistPrologue::Scan(QStringView line)
{
    blank_ = blank_ && std::all_of(line.begin(), line.end(), isBlank);
    start_ = -1;
    qsizetype at = 0;
    while (true) {
        switch (state_) {
        case State::Text: {
            at = line.indexOf(u'<', at);
            if (at < 0)
                return Result::NotYet;
            if (const Result found = element(line, at); found != Result::NotYet)
                return found;
            break;
        }
        case State::Comment:
        case State::Instruction: {
            const QStringView end = state_ == State::Comment ? QStringView(u"-->") : QStringView(u"?>");
            const qsizetype found = line.indexOf(end, at);
            if (found < 0)
                return Result::NotYet;
            at = found + end.size();
            state_ = inSubset_ ? State::Subset : State::Text;
            break;
        }
        case State::Declaration:
            // Only the document type's own declaration opens a subset.
            if (!skipQuoted(line, at, inSubset_ ? QStringView(u">") : QStringView(u"[>")))
                return Result::NotYet;
            inSubset_ = inSubset_ || line[at] == u'[';
            state_ = inSubset_ ? State::Subset : State::Text;
            ++at;
            break;
        case State::Subset:
            while (at < line.size() && line[at] != u'<' && line[at] != u']')
                ++at;
            if (at == line.size())
                return Result::NotYet;
            if (line[at] == u']') {
                inSubset_ = false;
                state_ = State::Declaration;
                ++at;
            } else if (!passOver(line.sliced(at), at)) {
                // A stray "<" runs to its ">" as a declaration would.
                state_ = State::Declaration;
                ++at;
            }
            break;
        case State::PlistTag:
            if (!skipQuoted(line, at, u">"))
                return Result::NotYet;
            state_ = State::Text;
            // An empty plist element holds no dictionary.
            if (at > 0 && line[at - 1] == u'/')
                return Result::NoDict;
            ++at;
            break;
        case State::DictTag:
            if (!skipQuoted(line, at, u">"))
                return Result::NotYet;
            state_ = State::Text;
            end_ = at + 1;
            return at > 0 && line[at - 1] == u'/' ? Result::EmptyDict : Result::Dict;
        }
    }
}

// The markup that begins at at: passed over, or the dictionary's tag, which
// may hold blanks and attributes and run on to a later line, as XML allows.
plistPrologue::Result plistPrologue::element(QStringView line, qsizetype &at)
{
    const QStringView rest = line.sliced(at);
    if (passOver(rest, at))
        return Result::NotYet;
    if (opens(rest, u"<plist")) {
        state_ = State::PlistTag;
        plistElement_ = true;
        at += 6;
    } else if (opens(rest, u"<dict")) {
        state_ = State::DictTag;
        start_ = at;
        at += 5;
    } else {
        return Result::NoDict;
    }
    return Result::NotYet;
}

// A comment, a processing instruction or a declaration that begins rest,
// where at stands, is passed over from its opening on.
bool plistPrologue::passOver(QStringView rest, qsizetype &at)
{
    if (rest.startsWith(u"<!--")) {
        state_ = State::Comment;
        at += 4;
    } else if (rest.startsWith(u"<?")) {
        state_ = State::Instruction;
        at += 2;
    } else if (rest.startsWith(u"<!")) {
        state_ = State::Declaration;
        at += 2;
    } else {
        return false;
    }
    return true;
}

bool plistPrologue::skipQuoted(QStringView line, qsizetype &at, QStringView ends)
{
    for (; at < line.size(); ++at) {
        const QChar c = line[at];
        if (!quote_.isNull()) {
            if (c == quote_)
                quote_ = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote_ = c;
        } else if (ends.contains(c)) {
            return true;
        }
    }
    return false;
}
