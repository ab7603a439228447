#pragma once

#include <memory>
#include <QSaveFile>
#include <QString>
#include <QStringEncoder>

// Writes a UTF-8 text file line by line, each line ended by LF. The file on
// disk is replaced in one step when the stream is closed; until then, and if
// the program dies before, the old file stays as it was. Only where the
// folder takes no new file is a writable file there written in place.
class TextOutputStream
{
public:
    static std::unique_ptr<TextOutputStream> Create(const QString &path);
    ~TextOutputStream();

    void WriteLine(QStringView text);
    void WriteLine(const QString &text) { WriteLine(QStringView(text)); }
    // A line that is UTF-8 already.
    void WriteUtf8Line(QByteArrayView text);
    // False when the file could not be written completely.
    bool Close();

private:
    explicit TextOutputStream(const QString &path);

    bool flush();
    // Where the next line goes, with room for needed bytes.
    char *room(qsizetype needed);
    // Ends the line whose last byte stands just before end.
    void endLine(char *end);

    QSaveFile file_;
    QStringEncoder encoder_{QStringEncoder::Utf8};
    QByteArray buffer_;
    qsizetype used_ = 0;
    bool failed_ = false;
};
