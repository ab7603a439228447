#pragma once

#include <memory>
#include <QSaveFile>
#include <QString>

// Writes a UTF-8 text file line by line, each line ended by LF. The file on
// disk is replaced in one step when the stream is closed; until then, and if
// the program dies before, the old file stays as it was.
class TextOutputStream
{
public:
    static std::unique_ptr<TextOutputStream> Create(const QString &path);
    ~TextOutputStream();

    void WriteLine(const QString &text);
    // False when the file could not be written completely.
    bool Close();

private:
    explicit TextOutputStream(const QString &path);

    QSaveFile file_;
};
