#pragma once

#include <memory>
#include <optional>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>

class FolderItem;

// Reads a text file line by line. CR, LF and CR LF each end a line;
// ReadLine returns the line without its end. The text is UTF-8 unless a
// byte-order mark or the XML declaration names another encoding.
class TextInputStream
{
public:
    // Null when the file is no regular file or cannot be opened.
    static std::unique_ptr<TextInputStream> Open(const FolderItem &file);
    // Reads bytes held in memory as it reads a file of those bytes.
    static std::unique_ptr<TextInputStream> FromBytes(const QByteArray &bytes);

    QString ReadLine();
    // The same, into line, reusing its storage: for readers of many lines.
    void ReadLine(QString &line);
    // The next line in UTF-8, as it stands in the file when that is UTF-8:
    // for readers that decode only what they keep. The view holds until the
    // next read.
    QByteArrayView ReadUtf8Line();
    // A reader that took only the first part of a line hands the rest back:
    // the next ReadLine gives it.
    void PutBack(const QString &rest);
    // EOF itself is a macro of the C library.
    bool IsEOF();
    void Close();
    // The file is in another encoding than UTF-8 and is read converted.
    bool Converted() const { return source_.has_value(); }

private:
    TextInputStream() = default;
    void detectEncoding();
    void readChunk();
    QByteArray convert(QByteArrayView chunk);
    bool fill();
    // The next line's bytes: a view into the buffer, or spanning when the line
    // runs past it.
    QByteArrayView nextLine(QByteArray &spanning);

    QFile file_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    qsizetype lineFeed_ = -1; // where the buffer's next LF stands, or its size when it holds none
    // Each line on its own; a byte-order mark is kept as the character it is.
    QStringDecoder decoder_{QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
    bool skipLineFeed_ = false; // the last line ended in CR: a following LF belongs to it
    QByteArray spanning_;       // a line that runs over the end of the buffer
    // The file's own encoding when it is not UTF-8: chunks are converted to
    // UTF-8 as they are read, so that lines are found and decoded as in any
    // other file.
    std::optional<QStringDecoder> source_;
    QByteArray raw_;
    QString highSurrogate_;
    std::optional<QString> putBack_;
};
