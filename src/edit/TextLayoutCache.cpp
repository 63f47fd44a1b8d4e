#include "edit/TextLayoutCache.h"

#include "edit/LineFormatProvider.h"

#include <QFontMetricsF>
#include <QTextOption>

#include <algorithm>

namespace
{
// Longer lines keep their soft breaks and are laid out a visual line at a time.
constexpr int kLongLine = 8 * 1024;
// Unwrapped, lines up to this length are one layout; longer ones go the long way, in rows of at
// most kWidestRow pixels.
constexpr int kLongUnwrapped = 16 * 1024;
// How much of a long line one pass of the wrapper lays out; after an edit the breaks mostly fall
// as before within a row or two, so a re-wrap starts with less.
constexpr int kWrapPiece = 4 * 1024;
constexpr int kRewrapPiece = 512;
// Lines kept laid out, and visual lines kept per long line.
constexpr size_t kKeptLines = 600;
constexpr size_t kKeptPieces = 256;

bool HoldsRightToLeft(const QString &text)
{
    for (const QChar c : text) {
        const auto d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO ||
            d == QChar::DirRLI)
            return true;
    }
    return false;
}
} // namespace

struct TextLayoutCache::Entry {
    int length = 0;
    bool whole = true;
    std::unique_ptr<QTextLayout> layout; // a line laid out whole
    // A long line: where its visual lines start (the first at 0), known for the text before wrappedTo.
    std::vector<int> breaks{0};
    int wrappedTo = 0;
    std::map<int, std::unique_ptr<QTextLayout>> pieces;
    QList<QTextLayout::FormatRange> formats;
    bool formatsKnown = false;
    unsigned long used = 0;
};

TextLayoutCache::TextLayoutCache(kiv::TextBuffer &buffer) : buffer_(buffer)
{
    lineCount_ = static_cast<int>(buffer_.LineCount());
    listener_ = buffer_.AddListener([this](const kiv::TextChange &change) { Changed(change); });
    SetFont(font_);
}

TextLayoutCache::~TextLayoutCache()
{
    buffer_.RemoveListener(listener_);
}

void TextLayoutCache::SetFont(const QFont &font)
{
    font_ = font;
    lineHeight_ = std::ceil(QFontMetricsF(font_).height());
    rowChars_ =
        static_cast<int>(kWidestRow / std::max<qreal>(1, QFontMetricsF(font_).averageCharWidth()) * 5 / 4);
    Forget();
}

void TextLayoutCache::SetTabStop(qreal pixels)
{
    tabStop_ = pixels;
    Forget();
}

void TextLayoutCache::SetWidth(qreal width)
{
    if (width == width_)
        return;
    width_ = width;
    Forget();
}

void TextLayoutCache::SetStandIns(kiv::StandInTable *standIns)
{
    standIns_ = standIns;
    Forget();
}

void TextLayoutCache::SetFormatProvider(const LineFormatProvider *provider)
{
    provider_ = provider;
    Forget();
}

void TextLayoutCache::FormatsChanged(int line)
{
    if (line < 0) {
        Forget();
        return;
    }
    // Breaks are found without formats, so a long line keeps them and lays out only the visual
    // lines it shows again: a mark in a long paragraph must not re-wrap all of it.
    if (Entry *entry = LongEntryOrDrop(line)) {
        entry->pieces.clear();
        entry->formatsKnown = false;
    }
}

TextLayoutCache::Entry *TextLayoutCache::LongEntryOrDrop(int line)
{
    const auto found = entries_.find(line);
    if (found == entries_.end())
        return nullptr;
    if (found->second->whole) {
        entries_.erase(found);
        return nullptr;
    }
    return found->second.get();
}

void TextLayoutCache::SetPreedit(int position, const QString &text)
{
    // Only the line that shows it is laid out again.
    for (const int p : {preeditPosition_, position})
        if (p >= 0)
            entries_.erase(static_cast<int>(buffer_.LineOfPosition(static_cast<size_t>(p))));
    preeditPosition_ = text.isEmpty() ? -1 : position;
    preedit_ = text;
}

void TextLayoutCache::Forget()
{
    entries_.clear();
}

QString TextLayoutCache::DisplayText(int line, int first, int last) const
{
    const size_t start = buffer_.LineStart(static_cast<size_t>(line));
    QString text(last - first, Qt::Uninitialized);
    buffer_.CopyTo(start + first, start + last, reinterpret_cast<char16_t *>(text.data()));
    // Characters a layout would take for line breaks or drop are shown by their stand-ins.
    if (standIns_)
        standIns_->Hold(reinterpret_cast<char16_t *>(text.data()), static_cast<size_t>(text.size()));
    return text;
}

std::unique_ptr<QTextLayout> TextLayoutCache::MakeLayout(Entry &entry, int line, int first, int last,
                                                         bool wrap)
{
    auto layout = std::make_unique<QTextLayout>(DisplayText(line, first, last), font_);
    QTextOption option;
    option.setTabStopDistance(tabStop_);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    if (provider_) {
        if (!entry.formatsKnown) {
            entry.formats = provider_->FormatsForLine(line, DisplayText(line, 0, entry.length));
            entry.formatsKnown = true;
        }
        // Only the formats of this piece are copied: a long paragraph has thousands.
        QList<QTextLayout::FormatRange> formats;
        for (const QTextLayout::FormatRange &f : std::as_const(entry.formats)) {
            const int from = std::max(f.start, first);
            const int to = std::min(f.start + f.length, last);
            if (from < to)
                formats.append({from - first, to - from, f.format});
        }
        layout->setFormats(formats);
    }
    const int start = static_cast<int>(buffer_.LineStart(static_cast<size_t>(line)));
    if (preeditPosition_ >= start + first && preeditPosition_ <= start + last)
        layout->setPreeditArea(preeditPosition_ - start - first, preedit_);
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine l = layout->createLine(); l.isValid(); l = layout->createLine()) {
        if (wrap)
            l.setLineWidth(width_);
        else
            l.setNumColumns(std::numeric_limits<int>::max() / 2); // one line, however long
        l.setPosition(QPointF(0, y));
        y += lineHeight_;
    }
    layout->endLayout();
    return layout;
}

TextLayoutCache::Entry &TextLayoutCache::EntryFor(int line)
{
    line = std::clamp(line, 0, static_cast<int>(buffer_.LineCount()) - 1);
    auto &slot = entries_[line];
    if (!slot) {
        slot = std::make_unique<Entry>();
        const size_t start = buffer_.LineStart(static_cast<size_t>(line));
        slot->length = static_cast<int>(buffer_.LineEnd(static_cast<size_t>(line)) - start);
        slot->whole = slot->length <= (width_ > 0 ? kLongLine : kLongUnwrapped) ||
                      HoldsRightToLeft(DisplayText(line, 0, slot->length));
        if (slot->whole)
            slot->layout = MakeLayout(*slot, line, 0, slot->length, width_ > 0);
        slot->used = ++use_;
        Trim(); // the entry just made is the last one used, so it stays
        return *entries_.at(line);
    }
    slot->used = ++use_;
    return *slot;
}

void TextLayoutCache::Trim()
{
    if (entries_.size() <= kKeptLines)
        return;
    std::vector<unsigned long> uses;
    for (const auto &[line, entry] : entries_)
        uses.push_back(entry->used);
    std::nth_element(uses.begin(), uses.begin() + kKeptLines / 2, uses.end());
    const unsigned long keepFrom = uses[kKeptLines / 2];
    std::erase_if(entries_, [keepFrom](const auto &item) { return item.second->used < keepFrom; });
}

void TextLayoutCache::WrapPiece(Entry &entry, int line, int size)
{
    if (entry.wrappedTo >= entry.length)
        return;
    const int from = entry.wrappedTo;
    // Unwrapped rows are long: a piece that holds one at once saves laying out ever bigger ones.
    if (width_ <= 0)
        size = std::max(size, rowChars_);
    for (;;) {
        const int to = std::min(entry.length, from + size);
        const bool reachesEnd = to == entry.length;
        QTextLayout layout(DisplayText(line, from, to), font_);
        QTextOption option;
        option.setTabStopDistance(tabStop_);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine())
            l.setLineWidth(width_ > 0 ? width_ : kWidestRow);
        layout.endLayout();
        const int count = layout.lineCount();
        if (!reachesEnd && count < 2) {
            size *= 2; // one visual line longer than the piece
            continue;
        }
        // The piece's last visual line may go on past it, so it is laid out again next time.
        const int complete = reachesEnd ? count : count - 1;
        for (int i = 1; i < complete; ++i)
            entry.breaks.push_back(from + layout.lineAt(i).textStart());
        if (reachesEnd) {
            entry.wrappedTo = entry.length;
        } else {
            entry.breaks.push_back(from + layout.lineAt(count - 1).textStart());
            entry.wrappedTo = entry.breaks.back();
        }
        return;
    }
}

int TextLayoutCache::VisualCount(int line)
{
    Entry &entry = EntryFor(line);
    if (entry.whole)
        return entry.layout->lineCount();
    while (entry.wrappedTo < entry.length)
        WrapPiece(entry, line, kWrapPiece);
    return static_cast<int>(entry.breaks.size());
}

TextLayoutCache::Visual TextLayoutCache::VisualAt(int line, int k)
{
    Entry &entry = EntryFor(line);
    if (entry.whole) {
        const QTextLine l = entry.layout->lineAt(std::clamp(k, 0, entry.layout->lineCount() - 1));
        return {entry.layout.get(), l, 0, l.textLength()};
    }
    while (static_cast<int>(entry.breaks.size()) <= k + 1 && entry.wrappedTo < entry.length)
        WrapPiece(entry, line, kWrapPiece);
    k = std::clamp(k, 0, static_cast<int>(entry.breaks.size()) - 1);
    const int first = entry.breaks[static_cast<size_t>(k)];
    const int last = static_cast<size_t>(k) + 1 < entry.breaks.size()
                         ? entry.breaks[static_cast<size_t>(k) + 1]
                         : entry.length;
    auto &piece = entry.pieces[k];
    if (!piece) {
        if (entry.pieces.size() > kKeptPieces) {
            entry.pieces.clear();
            return VisualAt(line, k);
        }
        piece = MakeLayout(entry, line, first, last, false);
    }
    return {piece.get(), piece->lineAt(0), first, last - first};
}

int TextLayoutCache::VisualOf(int line, int column)
{
    Entry &entry = EntryFor(line);
    if (entry.whole)
        return std::max(0,
                        entry.layout->lineForTextPosition(std::clamp(column, 0, entry.length)).lineNumber());
    while (entry.wrappedTo <= column && entry.wrappedTo < entry.length)
        WrapPiece(entry, line, kWrapPiece);
    const auto at = std::upper_bound(entry.breaks.begin(), entry.breaks.end(), column);
    return static_cast<int>(at - entry.breaks.begin()) - 1;
}

bool TextLayoutCache::HasVisual(int line, int k)
{
    if (k < 0)
        return false;
    Entry &entry = EntryFor(line);
    if (entry.whole)
        return k < entry.layout->lineCount();
    while (static_cast<int>(entry.breaks.size()) <= k && entry.wrappedTo < entry.length)
        WrapPiece(entry, line, kWrapPiece);
    return k < static_cast<int>(entry.breaks.size());
}

QList<QTextLayout::FormatRange> TextLayoutCache::FormatsOf(int line) const
{
    const auto found = entries_.find(line);
    if (found == entries_.end() || !found->second->formatsKnown)
        return {};
    return found->second->formats;
}

bool TextLayoutCache::IsLong(int line)
{
    return !EntryFor(line).whole;
}

void TextLayoutCache::Changed(const kiv::TextChange &change)
{
    const int lines = static_cast<int>(buffer_.LineCount());
    const int delta = lines - lineCount_;
    lineCount_ = lines;
    const int line = static_cast<int>(buffer_.LineOfPosition(change.position));
    const int insertedBreaks =
        static_cast<int>(buffer_.LineOfPosition(change.position + change.inserted)) - line;
    const int removedBreaks = insertedBreaks - delta;

    if (insertedBreaks == 0 && removedBreaks == 0) {
        if (Entry *entry = LongEntryOrDrop(line))
            Rewrap(*entry, line,
                   static_cast<int>(change.position - buffer_.LineStart(static_cast<size_t>(line))),
                   static_cast<int>(change.removed), static_cast<int>(change.inserted));
        return;
    }
    // Lines came or went: the lines the change touched are laid out afresh, later ones renumbered.
    std::map<int, std::unique_ptr<Entry>> kept;
    for (auto &[n, entry] : entries_) {
        if (n < line)
            kept.emplace(n, std::move(entry));
        else if (n > line + removedBreaks)
            kept.emplace(n + delta, std::move(entry));
    }
    entries_ = std::move(kept);
}

bool TextLayoutCache::FormatsKeptOutside(Entry &entry, int line, int at, int removed, int inserted)
{
    if (!provider_)
        return true;
    if (!entry.formatsKnown)
        return false;
    const QList<QTextLayout::FormatRange> old = entry.formats;
    entry.formats = provider_->FormatsForLine(line, DisplayText(line, 0, entry.length));
    entry.formatsKnown = true;
    // Formats before the change stay, those after it move with the text, none may touch it.
    QList<QTextLayout::FormatRange> moved;
    for (QTextLayout::FormatRange f : old) {
        if (f.start + f.length > at && f.start < at + removed + 1)
            return false;
        if (f.start >= at + removed)
            f.start += inserted - removed;
        moved.append(f);
    }
    if (moved.size() != entry.formats.size())
        return false;
    for (qsizetype i = 0; i < moved.size(); ++i)
        if (moved[i].start != entry.formats[i].start || moved[i].length != entry.formats[i].length ||
            moved[i].format != entry.formats[i].format)
            return false;
    return true;
}

void TextLayoutCache::Rewrap(Entry &entry, int line, int at, int removed, int inserted)
{
    const int delta = inserted - removed;
    entry.length += delta;
    // The visual lines the change leaves as they were keep their layouts: those before it, and
    // those after the point where the breaks fall as before, which only move. Typing in a long
    // paragraph then lays out the row it types in, not every row on screen.
    std::map<int, std::unique_ptr<QTextLayout>> old = std::move(entry.pieces);
    entry.pieces.clear();
    const bool keep = FormatsKeptOutside(entry, line, at, removed, inserted);
    auto keepBefore = [&](size_t end) {
        if (!keep)
            return;
        for (auto &[k, layout] : old)
            if (static_cast<size_t>(k) < end)
                entry.pieces[k] = std::move(layout);
    };
    if (at >= entry.wrappedTo) {
        // Nothing after wrappedTo was wrapped yet, and the breaks before it are untouched.
        if (entry.wrappedTo > entry.length)
            entry.wrappedTo = entry.breaks.back();
        keepBefore(entry.breaks.size() >= 2 ? entry.breaks.size() - 2 : 0);
        return;
    }
    // Re-wrap from one visual line above the change; stop when a break lands where an old one did.
    const auto k = static_cast<size_t>(std::upper_bound(entry.breaks.begin(), entry.breaks.end(), at) -
                                       entry.breaks.begin() - 1);
    const size_t restart = k > 0 ? k - 1 : 0;
    keepBefore(restart);
    std::vector<int> oldTail;
    std::vector<size_t> oldIndex; // of each break of oldTail
    for (size_t i = k + 1; i < entry.breaks.size(); ++i)
        if (entry.breaks[i] > at + removed) {
            oldTail.push_back(entry.breaks[i] + delta);
            oldIndex.push_back(i);
        }
    const int oldWrappedTo = entry.wrappedTo + delta;
    entry.breaks.resize(restart + 1);
    entry.wrappedTo = entry.breaks.back();
    size_t checked = entry.breaks.size();
    while (entry.wrappedTo < entry.length) {
        WrapPiece(entry, line, kRewrapPiece);
        for (; checked < entry.breaks.size(); ++checked) {
            const int b = entry.breaks[checked];
            if (b <= at + inserted)
                continue;
            const auto same = std::lower_bound(oldTail.begin(), oldTail.end(), b);
            if (same != oldTail.end() && *same == b) {
                entry.breaks.resize(checked + 1);
                entry.breaks.insert(entry.breaks.end(), same + 1, oldTail.end());
                entry.wrappedTo = oldWrappedTo;
                // From here on the visual lines are the old ones, renumbered.
                const size_t from = oldIndex[static_cast<size_t>(same - oldTail.begin())];
                if (keep)
                    for (auto &[i, layout] : old)
                        if (layout && static_cast<size_t>(i) >= from)
                            entry.pieces[static_cast<int>(static_cast<size_t>(i) - from + checked)] =
                                std::move(layout);
                return;
            }
        }
        if (oldTail.empty() || entry.breaks.back() > oldTail.back())
            return; // past every old break: the rest is wrapped when it is looked at
    }
}
