#pragma once
// The text of one edit control: UTF-16 code units in a gap buffer, '\n' between lines, with an
// index of line starts that answers which line holds a position in O(log n). The index keeps one
// pending shift (a step) so that edits in one place do not rewrite the starts of every later line.
// Each change is announced, after it is made, to everything that listens.
#include "edit/TextChange.h"
#include "platform/HugeBlock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

class TextBuffer
{
  public:
    using Listener = std::function<void(const TextChange &)>;

    TextBuffer();

    size_t Length() const { return capacity_ - GapLength(); }
    // At least 1: an empty text has one empty line.
    size_t LineCount() const { return starts_.size(); }
    // The line that holds p (p clamped to the text).
    size_t LineOfPosition(size_t p) const;
    // The first position of a line (line clamped to the last line).
    size_t LineStart(size_t line) const;
    // Where the line's characters end: the position of its '\n', or the end of the text.
    size_t LineEnd(size_t line) const;

    char16_t At(size_t p) const { return p < gapStart_ ? Data()[p] : Data()[p + GapLength()]; }
    // first..last, last excluded; both clamped to the text.
    std::u16string Text(size_t first, size_t last) const;
    std::u16string Text() const { return Text(0, Length()); }
    void CopyTo(size_t first, size_t last, char16_t *out) const;
    // The longest stretch from first toward last that lies in one piece of memory, without moving
    // anything: valid until the next change.
    std::u16string_view Run(size_t first, size_t last) const;
    // first..last as one piece of memory, valid until the next change; moves the gap out of the way.
    std::u16string_view Contiguous(size_t first, size_t last);

    // first..first+removed becomes text.
    void Replace(size_t position, size_t removed, std::u16string_view text);
    void Insert(size_t position, std::u16string_view text) { Replace(position, 0, text); }
    void Remove(size_t position, size_t removed) { Replace(position, removed, {}); }
    // The whole text at once, announced as one change.
    void SetText(std::u16string_view text);
    // At each of `positions` (ascending, ranges not overlapping), `removed` characters give way to
    // piece(i), every piece of one length: one pass over the text, announced as one change from the first
    // range to the end of the last. A Replace All and its Undo go this way instead of one change per match.
    using Piece = std::function<std::u16string_view(size_t)>;
    void ReplaceEach(const std::vector<size_t> &positions, size_t removed, const Piece &piece);
    // Room for a text of `length` characters in all, so that a text coming in piece by piece is
    // not moved again and again.
    void Reserve(size_t length);

    // `first`: heard before the listeners added so far.
    int AddListener(Listener listener, bool first = false);
    void RemoveListener(int id);

  private:
    size_t GapLength() const { return gapEnd_ - gapStart_; }
    void MoveGap(size_t position);
    void EnsureGap(size_t length);
    void Resize(size_t capacity);

    // The line-start index, with its step: every start after stepLine_ is stepDelta_ short.
    size_t Start(size_t line) const
    {
        return static_cast<size_t>(starts_[line] + (line > stepLine_ ? stepDelta_ : 0));
    }
    void MoveStep(size_t line);
    void ShiftStarts(size_t afterLine, std::ptrdiff_t delta);

    char16_t *Data() const { return static_cast<char16_t *>(block_.Data()); }

    // Not a vector: growing it must not write zeros over memory about to be filled, nor hold the
    // old and the new text at once.
    HugeBlock block_;
    size_t capacity_ = 0;
    size_t gapStart_ = 0;
    size_t gapEnd_ = 0;

    std::vector<std::int64_t> starts_{0};
    size_t stepLine_ = 0;
    std::int64_t stepDelta_ = 0;

    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
};

} // namespace kiv
