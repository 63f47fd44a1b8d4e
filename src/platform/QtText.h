#pragma once
// Text from the engine into Qt, every character kept: QString::fromStdU16String drops a leading
// U+FEFF, which in a document is a character like any other.
#include <QString>

#include <string_view>

inline QString ToQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size()));
}
