#pragma once
// Serves a LineFormatProvider's formats to a QTextDocument, so that the edit control on
// QPlainTextEdit shows the same quote colours and marks as the one on the engine of our own.
#include <QSyntaxHighlighter>

class LineFormatProvider;

class FormatHighlighter final : public QSyntaxHighlighter
{
  public:
    FormatHighlighter(const LineFormatProvider &provider, QTextDocument *document);

  protected:
    void highlightBlock(const QString &text) override;

  private:
    const LineFormatProvider &provider_;
};
