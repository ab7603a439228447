#pragma once

#include "plistDict.h"

#include <QString>

// The file format's type names and boolean texts, for the files that hold
// plistDict's operations.
namespace plistTypeNames {

inline const QString StringType = QStringLiteral("string");
inline const QString IntegerType = QStringLiteral("integer");
inline const QString BooleanType = QStringLiteral("boolean");
inline const QString RealType = QStringLiteral("real");
inline const QString DateType = QStringLiteral("date");
inline const QString DataType = QStringLiteral("data");
inline const QString DictType = QStringLiteral("dict");
inline const QString ArrayType = QStringLiteral("array");
inline const QString TrueText = QStringLiteral("true");
inline const QString FalseText = QStringLiteral("false");

inline bool isContainer(QStringView typeName)
{
    return plistDict::SameText(typeName, DictType) || plistDict::SameText(typeName, ArrayType);
}

} // namespace plistTypeNames
