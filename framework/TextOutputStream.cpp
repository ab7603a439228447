#include "TextOutputStream.h"

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const QString &path)
{
    std::unique_ptr<TextOutputStream> stream(new TextOutputStream(path));
    if (!stream->file_.open(QIODevice::WriteOnly))
        return nullptr;
    return stream;
}

TextOutputStream::TextOutputStream(const QString &path) : file_(path)
{
}

TextOutputStream::~TextOutputStream()
{
    Close();
}

void TextOutputStream::WriteLine(const QString &text)
{
    if (!file_.isOpen())
        return;
    QByteArray bytes = text.toUtf8();
    bytes.append('\n');
    file_.write(bytes);
}

bool TextOutputStream::Close()
{
    if (!file_.isOpen())
        return true;
    return file_.commit();
}
