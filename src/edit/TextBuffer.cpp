#include "edit/TextBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kiv
{

TextBuffer::TextBuffer() = default;

size_t TextBuffer::LineOfPosition(size_t p) const
{
    p = std::min(p, Length());
    // The last line whose start is at or before p.
    size_t low = 0;
    size_t high = starts_.size();
    while (high - low > 1) {
        const size_t mid = low + (high - low) / 2;
        if (Start(mid) <= p)
            low = mid;
        else
            high = mid;
    }
    return low;
}

size_t TextBuffer::LineStart(size_t line) const
{
    return Start(std::min(line, starts_.size() - 1));
}

size_t TextBuffer::LineEnd(size_t line) const
{
    line = std::min(line, starts_.size() - 1);
    return line + 1 < starts_.size() ? Start(line + 1) - 1 : Length();
}

void TextBuffer::CopyTo(size_t first, size_t last, char16_t *out) const
{
    last = std::min(last, Length());
    first = std::min(first, last);
    if (first < gapStart_) {
        const size_t end = std::min(last, gapStart_);
        std::memcpy(out, Data() + first, (end - first) * sizeof(char16_t));
        out += end - first;
        first = end;
    }
    if (first < last)
        std::memcpy(out, Data() + first + GapLength(), (last - first) * sizeof(char16_t));
}

std::u16string TextBuffer::Text(size_t first, size_t last) const
{
    last = std::min(last, Length());
    first = std::min(first, last);
    std::u16string text(last - first, u'\0');
    CopyTo(first, last, text.data());
    return text;
}

std::u16string_view TextBuffer::Run(size_t first, size_t last) const
{
    last = std::min(last, Length());
    first = std::min(first, last);
    if (first < gapStart_)
        return {Data() + first, std::min(last, gapStart_) - first};
    return {Data() + first + GapLength(), last - first};
}

std::u16string_view TextBuffer::Contiguous(size_t first, size_t last)
{
    last = std::min(last, Length());
    first = std::min(first, last);
    if (first < gapStart_ && last > gapStart_)
        MoveGap(last);
    const char16_t *at = Data() + (first < gapStart_ ? first : first + GapLength());
    return {at, last - first};
}

void TextBuffer::MoveGap(size_t position)
{
    if (position == gapStart_)
        return;
    char16_t *data = Data();
    if (position < gapStart_) {
        const size_t count = gapStart_ - position;
        std::memmove(data + gapEnd_ - count, data + position, count * sizeof(char16_t));
        gapStart_ -= count;
        gapEnd_ -= count;
    } else {
        const size_t count = position - gapStart_;
        std::memmove(data + gapStart_, data + gapEnd_, count * sizeof(char16_t));
        gapStart_ += count;
        gapEnd_ += count;
    }
}

void TextBuffer::EnsureGap(size_t length)
{
    if (GapLength() >= length)
        return;
    // Grow by a share of the text, so that appending piece by piece stays linear, but by no more
    // than a few megabytes: a big text keeps little room it does not use.
    const size_t text = Length();
    Resize(text + std::max<size_t>({length, std::min<size_t>(text / 2, 4 << 20), 4096}));
}

void TextBuffer::Reserve(size_t length)
{
    if (length > capacity_)
        Resize(length);
}

void TextBuffer::Resize(size_t capacity)
{
    // Grows only; the text after the gap moves to the new end.
    if (capacity <= capacity_)
        return;
    const size_t tail = capacity_ - gapEnd_;
    block_.Grow(capacity * sizeof(char16_t)); // on failure the old block and its text are still there
    capacity = block_.Size() / sizeof(char16_t);
    char16_t *block = Data();
    if (tail > 0)
        std::memmove(block + capacity - tail, block + gapEnd_, tail * sizeof(char16_t));
    gapEnd_ = capacity - tail;
    capacity_ = capacity;
}

void TextBuffer::MoveStep(size_t line)
{
    if (stepDelta_ == 0) {
        stepLine_ = line;
        return;
    }
    if (line > stepLine_) {
        for (size_t i = stepLine_ + 1; i <= line && i < starts_.size(); ++i)
            starts_[i] += stepDelta_;
    } else {
        for (size_t i = line + 1; i <= stepLine_ && i < starts_.size(); ++i)
            starts_[i] -= stepDelta_;
    }
    stepLine_ = line;
}

void TextBuffer::ShiftStarts(size_t afterLine, std::ptrdiff_t delta)
{
    MoveStep(afterLine);
    stepDelta_ += delta;
    if (stepLine_ + 1 >= starts_.size()) {
        // Nothing after the step: it holds no debt.
        stepDelta_ = 0;
    }
}

void TextBuffer::Replace(size_t position, size_t removed, std::u16string_view text)
{
    const size_t length = Length();
    position = std::min(position, length);
    removed = std::min(removed, length - position);
    if (removed == 0 && text.empty())
        return;

    // The line index: starts inside the removed range go, later starts shift, new ones come in.
    const size_t line = LineOfPosition(position);
    const size_t lastLine = LineOfPosition(position + removed);
    MoveStep(line);
    if (lastLine > line)
        starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(line + 1),
                      starts_.begin() + static_cast<std::ptrdiff_t>(lastLine + 1));
    ShiftStarts(line, static_cast<std::ptrdiff_t>(text.size()) - static_cast<std::ptrdiff_t>(removed));
    std::vector<std::int64_t> added;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == u'\n')
            // Stored short by the step's shift, as every start after the step line is.
            added.push_back(static_cast<std::int64_t>(position + i + 1) - stepDelta_);
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(line + 1), added.begin(), added.end());

    // The gap takes in the removed text from whichever side it is on, so that a big replacement
    // moves only what lies between the gap and the change, never what it removes.
    if (gapStart_ >= position + removed) {
        MoveGap(position + removed);
        gapStart_ = position;
    } else {
        MoveGap(position);
        gapEnd_ += removed;
    }
    EnsureGap(text.size());
    if (!text.empty())
        std::memcpy(Data() + gapStart_, text.data(), text.size() * sizeof(char16_t));
    gapStart_ += text.size();

    const TextChange change{position, removed, text.size()};
    for (const auto &[id, listener] : listeners_)
        listener(change);
}

void TextBuffer::SetText(std::u16string_view text)
{
    const size_t removed = Length();
    // The new block first: the text may be a view of the old one, which stays if this fails.
    HugeBlock block;
    block.Grow((text.size() + 4096) * sizeof(char16_t));
    if (!text.empty())
        std::memcpy(block.Data(), text.data(), text.size() * sizeof(char16_t));
    block_ = std::move(block);
    capacity_ = block_.Size() / sizeof(char16_t);
    gapStart_ = text.size();
    gapEnd_ = capacity_;
    starts_.assign(1, 0);
    stepLine_ = 0;
    stepDelta_ = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == u'\n')
            starts_.push_back(static_cast<std::int64_t>(i + 1));
    const TextChange change{0, removed, text.size()};
    for (const auto &[id, listener] : listeners_)
        listener(change);
}

void TextBuffer::ReplaceEach(const std::vector<size_t> &positions, size_t removed, const Piece &piece)
{
    const size_t n = positions.size();
    const size_t length = Length();
    if (n == 0 || positions.back() + removed > length)
        return;
    // The pass moves the text in place, which is sound when every piece is of one length; pieces
    // of mixed lengths (no caller has them) go one by one.
    const size_t each = piece(0).size();
    for (size_t i = 1; i < n; ++i)
        if (piece(i).size() != each) {
            for (size_t k = n; k-- > 0;)
                Replace(positions[k], removed, piece(k));
            return;
        }
    const size_t newLength = length - n * removed + n * each;

    // The line index first, while the old text can still be read: a merge of the old starts, less
    // those inside removed ranges, with the starts the pieces bring.
    MoveStep(starts_.size() - 1);
    stepDelta_ = 0;
    std::vector<std::int64_t> starts;
    starts.reserve(starts_.size());
    size_t s = 0; // into starts_
    std::int64_t shift = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t at = positions[i];
        for (; s < starts_.size() && static_cast<size_t>(starts_[s]) <= at; ++s)
            starts.push_back(starts_[s] + shift);
        for (; s < starts_.size() && static_cast<size_t>(starts_[s]) <= at + removed; ++s) {
        }
        const std::u16string_view p = piece(i);
        for (size_t k = 0; k < p.size(); ++k)
            if (p[k] == u'\n')
                starts.push_back(static_cast<std::int64_t>(at + k + 1) + shift);
        shift += static_cast<std::int64_t>(p.size()) - static_cast<std::int64_t>(removed);
    }
    for (; s < starts_.size(); ++s)
        starts.push_back(starts_[s] + shift);
    starts_ = std::move(starts);
    stepLine_ = 0;

    // The text in place, the gap at the end: a growing text is moved from the back, so that
    // nothing is written before it is read; a shrinking one from the front.
    MoveGap(length);
    char16_t *data = Data();
    if (newLength > length) {
        EnsureGap(newLength - length);
        data = Data();
        size_t end = length;    // of the old text still to move
        size_t out = newLength; // where it goes
        for (size_t i = n; i-- > 0;) {
            const size_t tail = end - (positions[i] + removed);
            out -= tail;
            std::memmove(data + out, data + positions[i] + removed, tail * sizeof(char16_t));
            const std::u16string_view p = piece(i);
            out -= p.size();
            std::memcpy(data + out, p.data(), p.size() * sizeof(char16_t));
            end = positions[i];
        }
    } else {
        size_t out = positions[0];
        for (size_t i = 0; i < n; ++i) {
            if (i > 0) {
                const size_t from = positions[i - 1] + removed;
                const size_t count = positions[i] - from;
                std::memmove(data + out, data + from, count * sizeof(char16_t));
                out += count;
            }
            const std::u16string_view p = piece(i);
            std::memcpy(data + out, p.data(), p.size() * sizeof(char16_t));
            out += p.size();
        }
        const size_t from = positions[n - 1] + removed;
        std::memmove(data + out, data + from, (length - from) * sizeof(char16_t));
    }
    gapStart_ = newLength;

    const size_t first = positions[0];
    const size_t lastEnd = positions[n - 1] + removed;
    const TextChange change{first, lastEnd - first, lastEnd - first + newLength - length};
    for (const auto &[id, listener] : listeners_)
        listener(change);
}

int TextBuffer::AddListener(Listener listener, bool first)
{
    if (first)
        listeners_.emplace(listeners_.begin(), nextListener_, std::move(listener));
    else
        listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void TextBuffer::RemoveListener(int id)
{
    std::erase_if(listeners_, [id](const auto &entry) { return entry.first == id; });
}

} // namespace kiv
