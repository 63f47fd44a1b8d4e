#pragma once
// The undo history of one text: a list of edits grouped into steps, one step per command. Only what
// an edit removed is kept (its inserted text is still in the buffer), all of it in one pool, so
// that 356,000 replacements cost a few megabytes and undoing them is one walk back down the list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

class TextBuffer;

class UndoHistory
{
  public:
    // Typed characters and deleted ones join the step before them while they go on where it
    // ended, so that Undo takes back a run of typing at once.
    enum class Join { None, Typing, Deleting };

    // Edits recorded between BeginStep and the matching EndStep form one step; steps nest.
    void BeginStep();
    // The same, but the edits join the last step instead of opening one of their own.
    void ContinueStep();
    void EndStep();
    // One edit that was made: at position, `removed` gave way to `inserted` characters.
    void Record(size_t position, std::u16string_view removed, size_t inserted, Join join = Join::None);
    // Many edits of one command made at once (TextBuffer::ReplaceEach): at each of `positions`, in
    // the text before, the next `each` characters of `removed` gave way to `inserted` characters.
    // Kept as one edit and undone in one pass, as if recorded one by one from the last.
    void RecordEach(const std::vector<size_t> &positions, std::u16string_view removed, size_t each,
                    size_t inserted);

    bool CanUndo() const { return !steps_.empty(); }
    struct Undone {
        size_t position = 0; // where the step's first edit was
        size_t restored = 0; // how much that edit's undoing put back
    };
    // Takes the last step back out of the buffer, its edits last to first.
    Undone Undo(TextBuffer &buffer);
    void Clear();

    // The state the text was saved in; AtSavePoint says whether Undo has come back to it.
    void SetSavePoint();
    bool AtSavePoint() const { return savePoint_ == steps_.size(); }

  private:
    struct Edit {
        size_t position;
        size_t inserted;
        size_t removedAt; // into pool_
        size_t removedLength;
        // An edit of many equal ranges: `count` positions from positionsAt in positions_, and
        // removedLength and inserted are what each range had.
        size_t positionsAt = 0;
        size_t count = 1;
    };
    struct Step {
        size_t firstEdit;
        Join join;
    };
    void OpenStep(Join join);

    std::vector<Edit> edits_;
    std::u16string pool_;
    std::vector<size_t> positions_;
    std::vector<Step> steps_;
    int depth_ = 0;
    bool stepOpen_ = false; // the outermost BeginStep has opened its step
    size_t savePoint_ = 0;
    static constexpr size_t kNoSavePoint = SIZE_MAX;
};

} // namespace kiv
