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
        case State::SubsetComment:
        case State::Instruction:
        case State::SubsetInstruction: {
            const bool comment = state_ == State::Comment || state_ == State::SubsetComment;
            const QStringView end = comment ? QStringView(u"-->") : QStringView(u"?>");
            const qsizetype found = line.indexOf(end, at);
            if (found < 0)
                return Result::NotYet;
            at = found + end.size();
            const bool inSubset = state_ == State::SubsetComment || state_ == State::SubsetInstruction;
            state_ = inSubset ? State::Subset : State::Text;
            break;
        }
        case State::Declaration:
            if (!skipQuoted(line, at, u"[>"))
                return Result::NotYet;
            state_ = line[at++] == u'[' ? State::Subset : State::Text;
            break;
        case State::Subset: {
            while (at < line.size() && line[at] != u'<' && line[at] != u']')
                ++at;
            if (at == line.size())
                return Result::NotYet;
            const QStringView rest = line.sliced(at);
            if (rest.startsWith(u']')) {
                state_ = State::Declaration;
                at += 1;
            } else if (rest.startsWith(u"<!--")) {
                state_ = State::SubsetComment;
                at += 4;
            } else if (rest.startsWith(u"<?")) {
                state_ = State::SubsetInstruction;
                at += 2;
            } else {
                state_ = State::SubsetDeclaration;
                at += 1;
            }
            break;
        }
        case State::SubsetDeclaration:
            if (!skipQuoted(line, at, u">"))
                return Result::NotYet;
            state_ = State::Subset;
            ++at;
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
    if (rest.startsWith(u"<!--")) {
        state_ = State::Comment;
        at += 4;
    } else if (rest.startsWith(u"<?")) {
        state_ = State::Instruction;
        at += 2;
    } else if (rest.startsWith(u"<!")) {
        state_ = State::Declaration;
        at += 2;
    } else if (opens(rest, u"<plist")) {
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
