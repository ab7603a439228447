#pragma once

#include <memory>
#include <QSaveFile>
#include <QString>
#include <QStringEncoder>

// Writes a UTF-8 text file line by line, each line ended by LF. The file on
// disk is replaced in one step when the stream is closed; until then, and if
// the program dies before, the old file stays as it was. A stream dropped
// without Close changes nothing.
//
// Only where the folder takes no new file is a writable file there written
// over in place: the new content is held until Close, and the old one is cut
// only once the new one is down. Saves in place of the same file follow one
// another: each holds an exclusive lock on the file (flock) while it writes.
class TextOutputStream
{
public:
    static std::unique_ptr<TextOutputStream> Create(const QString &path);
    // Writes the new file open on fd, which the stream takes over, at Close,
    // as a file written over in place is written.
    static std::unique_ptr<TextOutputStream> IntoNewFile(int fd);
    ~TextOutputStream();

    void WriteLine(QStringView text);
    void WriteLine(const QString &text) { WriteLine(QStringView(text)); }
    // A line that is UTF-8 already.
    void WriteUtf8Line(QByteArrayView text);
    // Bytes as they are, without a line end.
    void Write(QByteArrayView bytes);
    // False when the file could not be written completely.
    bool Close();

private:
    explicit TextOutputStream(const QString &path);

    bool isOpen() const { return file_.isOpen() || inPlace_ >= 0; }
    bool flush();
    bool closeInPlace();
    // Where the next line goes, with room for needed bytes.
    char *room(qsizetype needed);
    // Ends the line whose last byte stands just before end.
    void endLine(char *end);

    QSaveFile file_;
    // The file written over in place, while the stream is open; -1 otherwise.
    int inPlace_ = -1;
    QStringEncoder encoder_{QStringEncoder::Utf8};
    // Written to the file as it fills up; in place, all of it at Close.
    QByteArray buffer_;
    qsizetype used_ = 0;
    bool failed_ = false;
};
