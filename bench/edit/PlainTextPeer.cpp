/*
 * Loads, edits, searches and exports the text of a QPlainTextEdit through its QTextDocument, in
 * positions from 0 to GetNumChars(). Reads take toRawText(), where a paragraph break is one
 * QChar::ParagraphSeparator, so an index into that string is also a cursor position. Replacements
 * go through a QTextCursor in one edit block, so a single Undo takes each back.
 */
#include "PlainTextPeer.h"

#include <QTextBlock>

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include <vector>

void PlainTextPeer::LoadText(const QString &text)
{
    // No undo history while loading: far faster and smaller than setPlainText for big files.
    QTextDocument *doc = document();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    QTextCursor c(doc);
    c.insertText(text);
    doc->setUndoRedoEnabled(true);
    // Inserting marks the document modified, so the flag can only be cleared afterwards.
    doc->setModified(false);
    SetCursorPosition(0);
}

void PlainTextPeer::SetCursorPosition(int p)
{
    // textCursor() returns a copy; the move takes effect only through setTextCursor().
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(p, 0, GetNumChars()));
    setTextCursor(c);
}

int PlainTextPeer::ReplaceText(int first, int last, const QString &text)
{
    first = std::clamp(first, 0, GetNumChars());
    // With first as the lower bound, a reversed range becomes an empty one and the text is
    // inserted at first.
    last = std::clamp(last, first, GetNumChars());
    QString old = document()->toRawText().sliced(first, last - first);
    old.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // The common start and end stay as they are.
    qsizetype head = 0;
    const qsizetype shorter = std::min(old.size(), text.size());
    while (head < shorter && old[head] == text[head])
        ++head;
    qsizetype tail = 0;
    // The bound shorter - head keeps the two ends from overlapping: "aa" replaced by "aaa" gives
    // head 2 and tail 0, so one "a" is inserted.
    while (tail < shorter - head && old[old.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    QTextCursor c(document());
    c.beginEditBlock();
    c.setPosition(first + static_cast<int>(head));
    c.setPosition(last - static_cast<int>(tail), QTextCursor::KeepAnchor);
    c.insertText(text.sliced(head, text.size() - head - tail));
    c.endEditBlock();
    return first + static_cast<int>(text.size());
}

int PlainTextPeer::Search(const SearchRequest &request)
{
    if (request.find.isEmpty() || !(request.flags & ReplaceAll))
        return 0;
    const int stop = request.stop < 0 ? GetNumChars() : std::min(request.stop, GetNumChars());
    const int start =
        std::clamp(request.start < 0 ? textCursor().position() : request.start, 0, GetNumChars());
    // All matches in one pass over the raw text, replaced last to first in one edit block.
    const QString text = document()->toRawText();
    std::vector<int> matches;
    for (qsizetype at = text.indexOf(request.find, start, Qt::CaseInsensitive);
         at >= 0 && at + request.find.size() <= stop;
         at = text.indexOf(request.find, at + request.find.size(), Qt::CaseInsensitive))
        matches.push_back(static_cast<int>(at));
    if (matches.empty())
        return 0;
    QTextCursor edit(document());
    edit.beginEditBlock();
    // Going backwards keeps the earlier positions valid when the replacement has another length.
    for (auto m = matches.rbegin(); m != matches.rend(); ++m) {
        edit.setPosition(*m);
        edit.setPosition(*m + static_cast<int>(request.find.size()), QTextCursor::KeepAnchor);
        edit.insertText(request.replace);
    }
    edit.endEditBlock();
    return static_cast<int>(request.find.size());
}

QString PlainTextPeer::Export(int &p, int maxChars, Format format) const
{
    const int end = std::min(GetNumChars(), p + maxChars);
    const int from = std::clamp(p, 0, end);
    QString text = document()->toRawText().sliced(from, end - from);
    // The caller's position moves to the end of this piece, so the next call carries on there.
    p = end;
    if (format == Format::Lf)
        return text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // CR LF in one pass: QString::replace with a longer string moves the text again and again.
    const qsizetype lines = text.count(QChar::ParagraphSeparator);
    // Each separator grows by one character: 10 characters with 2 breaks need 12.
    QString out(text.size() + lines, Qt::Uninitialized);
    QChar *to = out.data();
    for (const QChar ch : std::as_const(text)) {
        if (ch == QChar::ParagraphSeparator) {
            *to++ = QLatin1Char('\r');
            *to++ = QLatin1Char('\n');
        } else {
            *to++ = ch;
        }
    }
    return out;
}
