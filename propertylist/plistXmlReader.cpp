#include "plistXmlReader.h"

#include "plistDict.h"
#include "plistTypeNames.h"
#include "XmlTokens.h"

#include <memory>
#include <optional>
#include <vector>

using namespace plistTypeNames;
using Kind = XmlTokens::Kind;

namespace {

// A key, a value or a data value put together from the pieces of text of its
// element in the store's form.
class StoredText
{
public:
    enum class Mode { Key, Value, Data };

    explicit StoredText(Mode mode) : mode_(mode) {}

    const QString &Text() const { return text_; }

    // Text as written in the file: references stay as they are.
    void AddWritten(QStringView piece)
    {
        for (qsizetype i = 0; i < piece.size(); ++i) {
            const QChar c = piece[i];
            if (mode_ != Mode::Key && c == u'&' && isBracketCode(piece.sliced(i))) {
                add(piece[i + 1] == u'l' ? u'<' : u'>');
                i += 3;
            } else {
                add(c);
            }
        }
    }

    // The content of a CDATA section, which an XML reader takes literally.
    void AddLiteral(QStringView piece)
    {
        for (const QChar c : piece) {
            if (c == u'&')
                addText(u"&amp;");
            else if (mode_ == Mode::Key && c == u'<')
                addText(u"&lt;");
            else if (mode_ == Mode::Key && c == u'>')
                addText(u"&gt;");
            else
                add(c);
        }
    }

private:
    static bool isBracketCode(QStringView at)
    {
        return at.size() >= 4 && (at[1] == u'l' || at[1] == u'g') && at[2] == u't' && at[3] == u';';
    }

    void add(QChar c)
    {
        if (c == u'\n') {
            // A key stays on one line. Each line of a data value goes on the
            // one before.
            if (mode_ == Mode::Key) {
                text_ += u"&#10;";
                return;
            }
            lineStart_ = true;
            if (mode_ == Mode::Value)
                text_ += u'\r';
            return;
        }
        if (c.unicode() < 0x20 && lineStart_) {
            // The store's reader drops these where a line begins.
            if (mode_ == Mode::Value) {
                text_ += QStringLiteral("&#%1;").arg(c.unicode());
                lineStart_ = false;
            }
            return;
        }
        lineStart_ = false;
        text_ += c;
    }

    void addText(QStringView s)
    {
        lineStart_ = false;
        text_ += s;
    }

    Mode mode_;
    QString text_;
    bool lineStart_ = false;
};

bool named(QStringView name, QStringView tag)
{
    return plistDict::SameText(name, tag);
}

// The text of the element just opened, up to its end; none when the document
// ends badly. An element inside it is no property list's: its text is
// taken, its tags are not, and guessed is set.
std::optional<QString> readText(XmlTokens &xml, StoredText::Mode mode, bool &guessed)
{
    StoredText text(mode);
    int inside = 0;
    while (true) {
        switch (xml.Next()) {
        case Kind::Text:
            text.AddWritten(xml.Text());
            break;
        case Kind::CData:
            text.AddLiteral(xml.Text());
            break;
        case Kind::StartElement:
            ++inside;
            guessed = true;
            break;
        case Kind::EndElement:
            if (inside == 0)
                return text.Text();
            --inside;
            break;
        default:
            return std::nullopt;
        }
    }
}

// Moves the reader to the top dictionary's opening tag.
bool findTop(XmlTokens &xml)
{
    while (true) {
        switch (xml.Next()) {
        case Kind::StartElement:
            if (named(xml.Name(), u"dict"))
                return true;
            if (!named(xml.Name(), u"plist"))
                return false;
            break;
        case Kind::Text:
        case Kind::CData:
            break;
        default:
            return false;
        }
    }
}

} // namespace

plistXmlReader::Result plistXmlReader::Read(const QString &document, plistDict &root)
{
    XmlTokens xml(document);
    const auto failed = [&xml] { return xml.BeyondItsLimits() ? Result::BeyondTheReader : Result::NotRead; };
    bool guessed = false;
    if (!findTop(xml))
        return failed();

    // The node being read and the key that its next entry takes; nested
    // nodes on a stack, so that no depth of nesting runs out of stack.
    struct Frame
    {
        plistDict *node;
        QString key;
    };
    std::vector<Frame> frames{{&root, QString()}};
    while (!frames.empty()) {
        switch (xml.Next()) {
        case Kind::StartElement:
            break;
        case Kind::Text:
        case Kind::CData:
            continue; // text between entries belongs to none
        case Kind::EndElement:
            frames.back().node->types.Squeeze();
            frames.pop_back();
            continue;
        default:
            return failed();
        }

        Frame &f = frames.back();
        plistDict &node = *f.node;
        const QString name = xml.Name().toString();
        if (named(name, u"key")) {
            std::optional<QString> key = readText(xml, StoredText::Mode::Key, guessed);
            if (!key)
                return failed();
            f.key = *key;
            continue;
        }
        if (node.isArray)
            f.key = QString::number(++node.indexOf);
        // An array's keys are its indexes, each new.
        auto put = [&node, &f](const QString &typeName) {
            const plistEntries::TypeId type = plistEntries::Type(typeName);
            return node.isArray ? node.types.Append(f.key, type) : node.types.Put(f.key, type);
        };

        const bool isTrue = named(name, TrueText);
        if (isTrue || named(name, FalseText)) {
            node.types.SetText(put(BooleanType), isTrue ? TrueText : FalseText);
            // "<true></true>" is "<true/>" written out.
            if (!readText(xml, StoredText::Mode::Value, guessed))
                return failed();
            continue;
        }
        const bool isArray = named(name, ArrayType);
        if (isArray || named(name, DictType)) {
            put(name);
            auto child = std::make_unique<plistDict>();
            child->Begin(f.key, isArray, &node, node.rootClass);
            node.childrenNames.append(f.key);
            frames.push_back({child.get(), QString()});
            node.children.push_back(std::move(child));
            continue;
        }
        const qsizetype position = put(name);
        const std::optional<QString> value =
            readText(xml, named(name, DataType) ? StoredText::Mode::Data : StoredText::Mode::Value, guessed);
        if (!value)
            return failed();
        node.types.SetText(position, *value);
    }
    // What follows the top dictionary must be XML as well.
    for (Kind k = xml.Next(); k != Kind::End; k = xml.Next())
        if (k == Kind::Error)
            return failed();
    return guessed ? Result::Guessed : Result::Read;
}
