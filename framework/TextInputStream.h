#pragma once

#include <memory>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>

// Reads a UTF-8 text file line by line. CR, LF and CR LF each end a line;
// ReadLine returns the line without its end.
class TextInputStream
{
public:
    static std::unique_ptr<TextInputStream> Open(const QString &path);

    QString ReadLine();
    // The same, into line, reusing its storage: for readers of many lines.
    void ReadLine(QString &line);
    // EOF itself is a macro of the C library.
    bool IsEOF();
    void Close();

private:
    explicit TextInputStream(const QString &path);
    bool fill();
    // The next line's bytes: a view into the buffer, or spanning when the line
    // runs past it.
    QByteArrayView nextLine(QByteArray &spanning);

    QFile file_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    // Each line on its own; a byte-order mark is kept as the character it is.
    QStringDecoder decoder_{QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
    bool skipLineFeed_ = false; // the last line ended in CR: a following LF belongs to it
};
