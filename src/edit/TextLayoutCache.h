#pragma once
// The laid-out lines of a text, for the lines that are looked at only. A line of ordinary length
// is laid out whole with QTextLayout and kept while it is in use. A long line keeps only where its
// soft breaks fall, found a piece at a time as far as anyone has looked, and lays out the visual
// lines it is asked for one by one; an edit re-wraps it from one visual line above the change until
// a break lands where an old one did. A line holding right-to-left text is laid out whole, as the
// bidirectional algorithm works on the whole paragraph. A width or font change forgets everything.
// Unwrapped, a line is one row unless it is very long: then it goes on in the next row, every
// kWidestRow pixels.
#include "edit/StandInTable.h"
#include "edit/TextBuffer.h"

#include <QFont>
#include <QTextLayout>

#include <map>
#include <memory>
#include <vector>

class LineFormatProvider;

class TextLayoutCache
{
  public:
    // One visual line: a laid-out line of `layout`, whose text starts at `offset` in its hard line.
    struct Visual {
        QTextLayout *layout = nullptr;
        QTextLine line;
        int offset = 0;
        int length = 0; // characters of the hard line it shows
    };

    // A row is drawn whole, however little of it shows, and a layout loses its characters' places
    // beyond some eight million pixels: a very long unwrapped line goes on in rows of this width.
    static constexpr qreal kWidestRow = 1 << 13;

    explicit TextLayoutCache(kiv::TextBuffer &buffer);
    ~TextLayoutCache();

    void SetFont(const QFont &font);
    void SetTabStop(qreal pixels);
    void SetWidth(qreal width); // <= 0: no wrapping
    void SetStandIns(kiv::StandInTable *standIns);
    void SetFormatProvider(const LineFormatProvider *provider);
    // Text typed but not yet committed by an input method, shown at a position.
    void SetPreedit(int position, const QString &text);
    // The provider's formats for a line (-1: every line) changed.
    void FormatsChanged(int line);
    void Forget();

    qreal LineHeight() const { return lineHeight_; }
    const QFont &Font() const { return font_; }

    // How many visual lines the hard line has; for a long line this may lay out all of it.
    int VisualCount(int line);
    // Visual line k of a hard line (k clamped to its visual lines).
    Visual VisualAt(int line, int k);
    // The visual line that shows offset `column` of the hard line (the end of a visual line
    // belongs to the next one, except at the end of the hard line).
    int VisualOf(int line, int column);
    // Whether the hard line has a visual line k; for a long line wraps only as far as that.
    bool HasVisual(int line, int k);
    // The provider's formats a line is laid out with now; none when it is not laid out.
    QList<QTextLayout::FormatRange> FormatsOf(int line) const;
    // Whether the line keeps soft breaks instead of one layout (for tests and benchmarks).
    bool IsLong(int line);

  private:
    struct Entry;
    void Changed(const kiv::TextChange &change);
    Entry &EntryFor(int line);
    // The line's entry when it keeps soft breaks; one laid out whole is dropped, to be made anew.
    Entry *LongEntryOrDrop(int line);
    // A long line: lays out one piece from where its breaks are known and adds the breaks found.
    void WrapPiece(Entry &entry, int line, int size);
    void Rewrap(Entry &entry, int line, int at, int removed, int inserted);
    // Fetches the line's formats anew; true when they are the old ones outside the change.
    bool FormatsKeptOutside(Entry &entry, int line, int at, int removed, int inserted);
    QString DisplayText(int line, int first, int last) const;
    std::unique_ptr<QTextLayout> MakeLayout(Entry &entry, int line, int first, int last, bool wrap);
    void Trim();

    kiv::TextBuffer &buffer_;
    kiv::StandInTable *standIns_ = nullptr;
    const LineFormatProvider *provider_ = nullptr;
    QFont font_;
    qreal tabStop_ = 32;
    qreal width_ = 0;
    qreal lineHeight_ = 16;
    int rowChars_ = 1; // about what an unwrapped row of kWidestRow pixels holds, and some more
    int preeditPosition_ = -1;
    QString preedit_;
    std::map<int, std::unique_ptr<Entry>> entries_;
    int lineCount_ = 1;
    int listener_ = 0;
    unsigned long use_ = 0;
};
