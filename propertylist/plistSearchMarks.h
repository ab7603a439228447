#pragma once

#include "Dictionary.h"

#include <memory>
#include <QString>

// The search's marks of a node's keys. Most nodes of a loaded tree never get
// one, so the table is made at the first.
class plistSearchMarks
{
public:
    bool HasKey(const QString &key) const { return marks_ && marks_->HasKey(key); }
    bool Value(const QString &key) const { return marks_ && marks_->Value(key); }
    qsizetype Count() const { return marks_ ? marks_->Count() : 0; }
    void Set(const QString &key, bool searched)
    {
        if (!marks_)
            marks_ = std::make_unique<Dictionary<bool>>();
        marks_->Set(key, searched);
    }

private:
    std::unique_ptr<Dictionary<bool>> marks_;
};
