#pragma once
// Formats that belong to single lines of a text, such as quote colours and marks under misspelt
// words: the edit control asks for them when it lays a line out. Ranges are in the line's own
// characters, from 0; the line end is not part of the text.
#include <QList>
#include <QString>
#include <QTextLayout>

class LineFormatProvider
{
  public:
    virtual ~LineFormatProvider() = default;
    virtual QList<QTextLayout::FormatRange> FormatsForLine(int line, const QString &text) const = 0;
};
