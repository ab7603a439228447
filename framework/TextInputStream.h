#pragma once

#include <memory>
#include <QByteArray>
#include <QFile>
#include <QString>

// Reads a UTF-8 text file line by line. CR, LF and CR LF each end a line;
// ReadLine returns the line without its end.
class TextInputStream
{
public:
    static std::unique_ptr<TextInputStream> Open(const QString &path);

    QString ReadLine();
    // EOF itself is a macro of the C library.
    bool IsEOF();
    void Close();

private:
    explicit TextInputStream(const QString &path);
    bool fill();

    QFile file_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool skipLineFeed_ = false; // the last line ended in CR: a following LF belongs to it
};
