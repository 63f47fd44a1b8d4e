/*
 * Hands each block that Qt highlights to the provider, numbered from 0, and applies the returned
 * ranges in order, a later one replacing an earlier overlap.
 */
#include "edit/FormatHighlighter.h"

#include "edit/LineFormatProvider.h"

#include <QTextBlock>

FormatHighlighter::FormatHighlighter(const LineFormatProvider &provider, QTextDocument *document)
    : QSyntaxHighlighter(document), provider_(provider)
{
}

void FormatHighlighter::highlightBlock(const QString &text)
{
    for (const QTextLayout::FormatRange &range : provider_.FormatsForLine(currentBlock().blockNumber(), text))
        setFormat(range.start, range.length, range.format);
}
