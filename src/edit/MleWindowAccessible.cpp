/*
 * Answers a screen reader's questions about the edit control and passes its cursor and selection
 * commands on to that control. The adapter stores no text or state of its own: each query goes
 * through View() to the live MleWindow. Offsets are the control's own character positions, a line
 * end counting as one, so they pass through unconverted. Ranges exclude their end. Qt obtains the
 * adapter from Factory and reaches the text methods through interface_cast.
 */
#include "edit/MleWindowAccessible.h"

#include "edit/MleWindow.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>

namespace
{
// A whole text longer than this is not handed out at once; readers ask by line.
constexpr int kWholeTextLimit = 1 << 20;
} // namespace

MleWindowAccessible::MleWindowAccessible(MleWindow *view) : QAccessibleWidget(view, QAccessible::EditableText) {}

QAccessibleInterface *MleWindowAccessible::Factory(const QString &className, QObject *object)
{
    // The class name must be tested before the static_cast, as Qt asks a factory about objects of
    // other classes too; null leaves those to other factories.
    if (className == QLatin1String("MleWindow") && object && object->isWidgetType())
        return new MleWindowAccessible(static_cast<MleWindow *>(object));
    return nullptr;
}

MleWindow *MleWindowAccessible::View() const
{
    return static_cast<MleWindow *>(widget());
}

void *MleWindowAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The cast matters: the result is a void pointer, and the text interface is a second base
    // class that need not start at the same address as this.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QAccessible::State MleWindowAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.editable = !View()->GetReadOnly();
    s.readOnly = View()->GetReadOnly();
    s.selectableText = true;
    return s;
}

QString MleWindowAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Value)
        return QAccessibleWidget::text(t);
    if (View()->GetNumChars() <= kWholeTextLimit)
        return View()->AllText();
    QString line;
    View()->LineText(line, View()->LineFromChar(View()->GetCursorPosition()));
    return line;
}

void MleWindowAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    const auto [first, last] = View()->GetSelection();
    // The control has one selection, so an index other than 0 gets the empty range 0..0, as does
    // an empty selection.
    if (selectionIndex != 0 || first == last) {
        *startOffset = *endOffset = 0;
        return;
    }
    *startOffset = first;
    *endOffset = last;
}

int MleWindowAccessible::selectionCount() const
{
    const auto [first, last] = View()->GetSelection();
    return first == last ? 0 : 1;
}

void MleWindowAccessible::addSelection(int startOffset, int endOffset)
{
    // Replaces the current selection, since there is no second one to add.
    setSelection(0, startOffset, endOffset);
}

void MleWindowAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        View()->SetCursorPosition(View()->GetCursorPosition());
}

void MleWindowAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        View()->SetSelection(startOffset, endOffset);
}

int MleWindowAccessible::cursorPosition() const
{
    return View()->GetCursorPosition();
}

void MleWindowAccessible::setCursorPosition(int position)
{
    View()->SetCursorPosition(position);
}

QString MleWindowAccessible::text(int startOffset, int endOffset) const
{
    // Export moves its position argument, hence the local copy. A range of -3..5 reads 5
    // characters from 0, and a reversed range reads none.
    int p = std::max(startOffset, 0);
    return View()->Export(p, std::max(0, endOffset - p), MleWindow::Format::Lf);
}

QString MleWindowAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int *startOffset, int *endOffset) const
{
    if (boundaryType == QAccessible::LineBoundary || boundaryType == QAccessible::ParagraphBoundary ||
        boundaryType == QAccessible::NoBoundary) {
        // By hard line: a reader never pulls a whole big text through the default, which would.
        const int line = View()->LineFromChar(offset);
        *startOffset = View()->CharFromLine(line);
        *endOffset = *startOffset + View()->GetLineLength(*startOffset);
        *endOffset = std::min(*endOffset, View()->GetNumChars());
        // The clamp matters on an empty last line, whose length counts as 1: in "ab\n", offset 3
        // gives 3..4, cut to 3..3.
        return text(*startOffset, *endOffset);
    }
    // Characters, words and sentences are looked for within the line.
    const int line = View()->LineFromChar(offset);
    const int first = View()->CharFromLine(line);
    QString lineText;
    View()->LineText(lineText, line);
    const auto type = boundaryType == QAccessible::CharBoundary       ? QTextBoundaryFinder::Grapheme
                      : boundaryType == QAccessible::SentenceBoundary ? QTextBoundaryFinder::Sentence
                                                                      : QTextBoundaryFinder::Word;
    QTextBoundaryFinder finder(type, lineText);
    // With "one two" starting at 10, offset 12 becomes 2 and the word is 10..13. An offset on the
    // line end becomes 7, where no next boundary exists: the finder answers -1 and the result is
    // empty.
    const int at = std::clamp(offset - first, 0, static_cast<int>(lineText.size()));
    finder.setPosition(at);
    int start = finder.isAtBoundary() ? at : static_cast<int>(finder.toPreviousBoundary());
    // Looking for the previous boundary may have moved the finder, so the forward search starts
    // afresh from the same place.
    finder.setPosition(at);
    int end = static_cast<int>(finder.toNextBoundary());
    if (start < 0)
        start = 0;
    if (end < 0)
        end = static_cast<int>(lineText.size());
    *startOffset = first + start;
    *endOffset = first + end;
    return lineText.mid(start, end - start);
}

int MleWindowAccessible::characterCount() const
{
    return View()->GetNumChars();
}

QRect MleWindowAccessible::characterRect(int offset) const
{
    // PointOf answers in viewport coordinates, so the viewport does the mapping to the screen. The
    // width is the font's average, not that of the character at the offset.
    const QPoint at = View()->PointOf(offset);
    const QFontMetrics metrics(View()->font());
    const QRect local(at, QSize(metrics.averageCharWidth(), metrics.height()));
    return QRect(View()->viewport()->mapToGlobal(local.topLeft()), local.size());
}

int MleWindowAccessible::offsetAtPoint(const QPoint &point) const
{
    return View()->PositionAt(View()->viewport()->mapFromGlobal(point));
}

void MleWindowAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // Selects the substring too, with the cursor at its start and the anchor at its end.
    View()->SetSelection(endIndex, startIndex);
}

QString MleWindowAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = offset;
    return {};
}
